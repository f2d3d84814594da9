#include "shell/CommandPrompts.h"

#include "framework/Language.h"

namespace hm {

namespace {

struct Prompt {
    int id;
    const char* english;  // prompt, then after a line feed the tooltip
    const char* chinese;  // null where the Chinese strings lack the id: English is shown
};

constexpr Prompt PROMPTS[] = {
    {33101, "Play the level with the arrow keys and the mouse, on a copy of it\nPlay mode",
     "用方向键和鼠标在关卡的副本上游戏\n游戏模式"},
    {33102, "Open the next level of the collection", "打开关卡集中的下一关"},
    {33103, "Open the previous level of the collection", "打开关卡集中的上一关"},
    {57634, "Copy the level as text (xsb), or the moves of play mode as LrUd text",
     "将关卡复制为文本(xsb)，游戏模式下复制移动(LrUd)"},
    {57637, "Read a level from text (xsb) on the clipboard", "从剪贴板中的文本(xsb)读取关卡"},
    {32772, "Toggle edit mode\nEdit mode", "退出解答显示模式, 回到编辑模式\n编辑模式"},
    {32773, "Show next state of the solution\nNext(PageDown)", "前进一步\n前进"},
    {32774, "Show last status of the solution\nLast(End)", "进到最后状态\n最后"},
    {32775, "Show previous state of the solution\nPrevious(PageUp)", "后退一步\n后退"},
    {32776, "Show first state of the solution\nFirst(Home)", "回到初始状态\n最初"},
    {32777, "Set the size of game field", "设定编辑区大小"},
    {32780, "Set current edit tool to Box\nBox", "箱子\n箱子"},
    {32781, "Set current edit tool to Floor\nFloor", "地板\n地板"},
    {32782, "Set current edit tool to People\nPeople", "人\n人"},
    {32784, "Set current edit tool to Wall\nWall", "墙\n墙"},
    {32786, "Load answer from file", "从文件载入解法"},
    {32787, "Save answer to file", "将解法保存到文件"},
    {32804, "Open game from text file (in xsb format)\nOpen text file",
     "从文本格式的通用格式文件中读取\n打开文本格式文件"},
    {32806, "Set current edit tool to \"Destination of people\"", "设置达到目标时人必须在的位置"},
    {32809, "Save game to text file (in xsb format)\n",
     "将当前关卡保存为文本格式的通用格式文件\n保存为文本格式文件"},
    {32810, "Set current edit tool to \"Try play\"\nTry play", "进入试玩模式\n试玩模式"},
    {32813, "Use algorithm 4 to solve current game\nSolve", "启动求解算法4.0\n求解算法4.0"},
    {32814, "Set options for algorithm 4", "设定求解算法4"},
    {32815, "Use algorithm 4 to solve current game with best push",
     "用求解算法4求当前关卡推动最少的解"},
    {32816, "Use algorithm 4 to solve current game with best move in least pushes",
     "用求解算法4求当前关卡移动最少(其次推动最少)的解"},
    {32817, "Use algorithm 4 to solve current game with best push in least moves",
     "用求解算法4求当前关卡推动最少(其次移动最少)的解"},
    {32818, "Load answer from \"LrUd\" string", "从LrUd格式的文本载入解法"},
    {32819, "Convert current answer to LrUd string", "将当前解法转为LrUd格式的文本"},
    {32820, "Optimize the answer\nOptimize answer", "优化解法\n优化解法"},
    {32825, "View the maze with larger blocks", "放大显示关卡的方格"},
    {32826, "View the maze with smaller blocks", "缩小显示关卡的方格"},
    {57600, "Create a new game\nNew", "建立新文档\n新建"},
    {57601, "Open an existing game\nOpen", "打开本软件内部格式的文档\n打开"},
    {57603, "Save the active game\nSave", "保存活动文档\n保存"},
    {57604, "Save the active game with a new name\nSave As",
     "将活动文档以一个新文件名保存\n另存为"},
    {57616, "Open this game", "打开该文档"},
    {57643, "Undo last action\nUndo", "撤消最后一步操作\n撤消"},
    {57644, "Redo last action\nRedo", "重新执行先前已撤消的操作\n重新执行"},
    {57664, "Informations about this program\nAbout...", "显示程序信息，版本号和版权\n关于"},
    {57665, "Quit the application; prompts to save game\nExit", "退出应用程序；提示保存文档\n退出"},
    {59392, "Show or hide the toolbar", "显示或隐藏工具栏\n显隐工具栏"},
    {59393, "Show or hide the status bar", "显示或隐藏状态栏\n显隐状态栏"},
    // Playback and zoom commands.
    {32941, "Show the next move of the solution\nNext move(Right)", "前进一个移动\n下一个移动"},
    {32942, "Show the previous move of the solution\nPrevious move(Left)",
     "后退一个移动\n上一个移动"},
    {32943, "Fit the level in the window\nZoom to fit", "缩放关卡以适合窗口\n适合窗口"},
    {32944, "Play the solution move by move, or pause it\nPlay / Pause(Space)",
     "逐个移动播放解答，或暂停\n播放/暂停"},
    {32945, "Play the solution faster", "加快播放速度"},
    {32946, "Play the solution slower", "减慢播放速度"},
    {32947, "List every keyboard shortcut", "列出所有键盘快捷键"},
    {32948, "Draw the board as plain coloured squares", "用纯色方格显示关卡"},
    {32949, "Draw walls, floor, goals, boxes and the man as pictures",
     "用图形显示墙、地板、目标点、箱子和人"},
    {33105, "Pull the boxes back from the goals to where the level has them\nReverse play",
     "从目标点把箱子拉回关卡的初始位置\n倒推模式"},
    {33106, "Play the next push of a solution from this position\nHint",
     "走出从当前局面解题的下一步推动\n提示"},
    {33107, "Solve the level from the position reached, keeping the moves played\nSolve from here",
     "从当前局面求解，保留已走的步骤\n从当前局面求解"},
    {33108, "Open the next level of the collection not solved yet",
     "打开关卡集中下一个尚未解决的关卡"},
    {33104, "Change the width and height of the level, keeping the level",
     "改变关卡的宽度和高度，保留关卡内容"},
    // The solutions library.
    {33120, "List the solutions and saved positions of this level in the solutions library",
     "列出解法库中这一关的解法和保存的局面"},
    {33121, "Write the collection with its best solutions as a SOK text file",
     "将关卡集连同最优解法写入SOK文本文件"},
    {33122, "Save the position of the game in the solutions library",
     "将游戏的当前局面保存到解法库"},
};

std::string Entry(int id) {
    for (const Prompt& prompt : PROMPTS) {
        if (prompt.id != id) continue;
        return prompt.chinese != nullptr ? Pick(prompt.english, prompt.chinese) : prompt.english;
    }
    return {};
}

}  // namespace

std::string CommandPrompt(int id) {
    std::string entry = Entry(id);
    return entry.substr(0, entry.find('\n'));
}

std::string CommandTooltip(int id) {
    std::string entry = Entry(id);
    size_t feed = entry.find('\n');
    return feed == std::string::npos ? std::string() : entry.substr(feed + 1);
}

}  // namespace hm
