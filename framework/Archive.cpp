#include "framework/Archive.h"

#include "framework/Language.h"

namespace hm {

std::string ArchiveError::Message() const {
    switch (kind_) {
        case END_OF_FILE:
            return Pick("Unexpected end of file: the file is incomplete.",
                        "文件意外结束：文件不完整。");
        case BAD_FORMAT:
            return std::string(Pick("The file has an unexpected format: ", "文件格式不正确：")) +
                   what();
        case WRITE_FAILED:
            return Pick("Failed to write the file.", "写入文件失败。");
    }
    return what();
}

void CArchive::WriteInt32(int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                        static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    WriteBytes(bytes, 4);
}

void CArchive::WriteByte(uint8_t value) {
    WriteBytes(&value, 1);
}

void CArchive::WriteBytes(const uint8_t* data, size_t count) {
    out_->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(count));
    if (!*out_) throw ArchiveError(ArchiveError::WRITE_FAILED, "write failed");
}

void CArchive::WriteString(const std::string& text) {
    if (text.size() > 255) throw ArchiveError(ArchiveError::BAD_FORMAT, "string too long");
    WriteByte(static_cast<uint8_t>(text.size()));
    WriteBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

int32_t CArchive::ReadInt32() {
    uint8_t bytes[4];
    ReadBytes(bytes, 4);
    uint32_t bits = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                    (static_cast<uint32_t>(bytes[2]) << 16) |
                    (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(bits);
}

uint8_t CArchive::ReadByte() {
    uint8_t value;
    ReadBytes(&value, 1);
    return value;
}

void CArchive::ReadBytes(uint8_t* data, size_t count) {
    if (count == 0) return;
    in_->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(count));
    if (static_cast<size_t>(in_->gcount()) != count)
        throw ArchiveError(ArchiveError::END_OF_FILE, "end of file");
}

std::string CArchive::ReadString() {
    uint8_t length = ReadByte();
    std::string text(length, '\0');
    ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    return text;
}

void CArchive::Refuse(const std::string& reason) {
    throw ArchiveError(ArchiveError::BAD_FORMAT, reason);
}

}  // namespace hm
