/*
 * Builds the plist text that describes a finished sheet, without touching any file. The frames are
 * sorted by name, then each becomes one dictionary of position, offset and original size, and a
 * metadata block with the sheet size and texture name closes the document. Offsets are computed in
 * doubled units to stay in integers, and half() turns them into decimal text. Names and other free
 * text go through escapeXml before they enter the markup.
 */
#include "tools/sheetpack/SheetPlistWriter.h"

#include <algorithm>
#include <sstream>

namespace sheetpack {

namespace {

// Works one character at a time on raw text, so the ampersands it adds are not escaped again. Text
// that is already escaped would be: "&amp;" becomes "&amp;amp;".
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Offsets are half-pixel exact; print "1.5" rather than "1.500000" and "-0" never.
std::string half(int twice) {
    if (twice % 2 == 0) {
        return std::to_string(twice / 2);
    }
    std::string s = std::to_string(twice / 2);
    // Integer division drops the fraction towards zero, so -3 gives -1 and prints "-1.5", but -1
    // gives 0 and loses its sign. This puts the sign back for "-0.5".
    if (twice < 0 && twice / 2 == 0) {
        s = "-0";
    }
    return s + ".5";
}

}  // namespace

std::string SheetPlistWriter::write(std::vector<SheetFrame> frames, const std::string& textureFileName, int sheetWidth,
                                    int sheetHeight, const std::string& smartUpdate) {
    // The list is a copy, so sorting leaves the caller's order alone. The order of equal names is
    // not defined; callers should pass unique ones.
    std::sort(frames.begin(), frames.end(), [](const SheetFrame& a, const SheetFrame& b) { return a.name < b.name; });
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "    <dict>\n"
           "        <key>frames</key>\n"
           "        <dict>\n";
    for (const SheetFrame& f : frames) {
        // Centre of the trimmed rectangle minus centre of the original, y pointing up.
        const int offsetX2 = 2 * f.trimLeft + f.width - f.sourceWidth;
        // Both offsets are twice the real value, since a centre can lie on half a pixel. A 5 x 4
        // trim at (2, 3) in a 10 x 10 picture gives 4 + 5 - 10 = -1 across and 10 - (6 + 4) = 0
        // up, printed as {-0.5,0}. The vertical one is subtracted the other way round because rows
        // count downwards.
        const int offsetY2 = f.sourceHeight - (2 * f.trimTop + f.height);
        out << "            <key>" << escapeXml(f.name) << "</key>\n"
            << "            <dict>\n"
            << "                <key>frame</key>\n"
            << "                <string>{{" << f.x << ',' << f.y << "},{" << f.width << ',' << f.height
            << "}}</string>\n"
            << "                <key>offset</key>\n"
            << "                <string>{" << half(offsetX2) << ',' << half(offsetY2) << "}</string>\n"
            << "                <key>rotated</key>\n"
            << "                <false/>\n"
            << "                <key>sourceColorRect</key>\n"
            << "                <string>{{" << f.trimLeft << ',' << f.trimTop << "},{" << f.width << ',' << f.height
            << "}}</string>\n"
            << "                <key>sourceSize</key>\n"
            << "                <string>{" << f.sourceWidth << ',' << f.sourceHeight << "}</string>\n"
            << "            </dict>\n";
    }
    out << "        </dict>\n"
           "        <key>metadata</key>\n"
           "        <dict>\n"
           "            <key>format</key>\n"
           "            <integer>2</integer>\n"
           "            <key>pixelFormat</key>\n"
           "            <string>RGBA8888</string>\n"
           "            <key>premultiplyAlpha</key>\n"
           "            <false/>\n"
           "            <key>realTextureFileName</key>\n"
        << "            <string>" << escapeXml(textureFileName) << "</string>\n"
        << "            <key>size</key>\n"
        << "            <string>{" << sheetWidth << ',' << sheetHeight << "}</string>\n"
        << "            <key>smartupdate</key>\n"
        << "            <string>$TexturePacker:SmartUpdate:" << escapeXml(smartUpdate) << "$</string>\n"
        << "            <key>textureFileName</key>\n"
        << "            <string>" << escapeXml(textureFileName) << "</string>\n"
        << "        </dict>\n"
           "    </dict>\n"
           "</plist>\n";
    return out.str();
}

}  // namespace sheetpack
