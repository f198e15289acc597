#pragma once

#include <string>
#include <vector>

namespace sheetpack {

// One frame as stored in the sheet, in pixels of that sheet.
struct SheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // trimmed rectangle in the sheet, top-left origin
    int trimLeft = 0, trimTop = 0;            // where the trimmed rectangle lies in the original picture
    int sourceWidth = 0, sourceHeight = 0;    // untrimmed size
};

// Writes the cocos2d-style sheet plist in TexturePacker's format 2: frames sorted by name, no rotation.
class SheetPlistWriter {
public:
    static std::string write(std::vector<SheetFrame> frames, const std::string& textureFileName, int sheetWidth,
                             int sheetHeight, const std::string& smartUpdate);
};

}  // namespace sheetpack
