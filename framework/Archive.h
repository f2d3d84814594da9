#pragma once
// The little-endian archive through which document and answer files are read and
// written: signed 32-bit integers, bytes, and strings with a one-byte length prefix.
// Reading past the end throws ArchiveError{END_OF_FILE}; a reader that meets data it
// cannot accept throws ArchiveError{BAD_FORMAT}. Integers are written byte by byte,
// never as host-order memory dumps.

#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace hm {

class ArchiveError : public std::runtime_error {
public:
    enum Kind { END_OF_FILE, BAD_FORMAT, WRITE_FAILED };
    ArchiveError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

    // The user's message for this error, in the current language.
    std::string Message() const;

private:
    Kind kind_;
};

class CArchive {
public:
    explicit CArchive(std::istream& in) : in_(&in) {}
    explicit CArchive(std::ostream& out) : out_(&out) {}

    bool IsStoring() const { return out_ != nullptr; }

    void WriteInt32(int32_t value);
    void WriteByte(uint8_t value);
    void WriteBytes(const uint8_t* data, size_t count);
    // Strings longer than 255 bytes cannot be stored in this format.
    void WriteString(const std::string& text);

    int32_t ReadInt32();
    uint8_t ReadByte();
    void ReadBytes(uint8_t* data, size_t count);
    std::string ReadString();

    // Throws BAD_FORMAT with the given reason; used by readers that refuse a record.
    [[noreturn]] static void Refuse(const std::string& reason);

private:
    std::istream* in_ = nullptr;
    std::ostream* out_ = nullptr;
};

}  // namespace hm
