/*
 * Turns a character map of a hand into an indexed image, each cell becoming a block of scale x
 * scale pixels.
 */
#include "hand_pointer.h"

#include <array>
#include <string_view>

namespace art {

namespace {

// Puts the active point (16, 16) on column 4, row 6 of the map, inside the finger; 17 columns and
// 22 rows then end at x = 28 and y = 31, within the 32 x 32 frame.
constexpr QPoint artOrigin(12, 10);

// One character a pixel from (12, 10): '#' outline, 'o' hand, '.' see-through.
constexpr std::array<std::string_view, 22> hand = {
    "...###...........", //
    "..#ooo#..........", //
    "..#ooo#..........", //
    "..#ooo#..........", //
    "..#ooo#..........", //
    "..#ooo#..........", //
    "..#ooo####.......", //
    "..#ooo#ooo###....", //
    "..#ooo#ooo#oo###.", //
    "..#ooo#ooo#oo#oo#", //
    "###ooo#ooo#oo#oo#", //
    "#oo#oooooooooooo#", //
    "#ooo#ooooooooooo#", //
    ".#oooooooooooooo#", //
    ".#oooooooooooooo#", //
    "..#ooooooooooooo#", //
    "..#oooooooooooo#.", //
    "...#ooooooooooo#.", //
    "...#oooooooooo#..", //
    "....#ooooooooo#..", //
    "....#ooooooooo#..", //
    "....###########..", //
};

} // namespace

QImage drawHandPointer(int scale)
{
    QImage image(QSize(32, 32) * scale, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // The loop skips '.' cells and relies on this fill, since a new QImage's pixels are
    // uninitialised.
    image.fill(0);
    for (int row = 0; row < int(hand.size()); ++row) {
        for (int column = 0; column < int(hand[row].size()); ++column) {
            const char cell = hand[row][column];
            if (cell == '.') {
                continue;
            }
            // The origin is added before scaling, so at scale 2 the cell at (16, 16) starts at
            // (32, 32).
            const QPoint corner = (artOrigin + QPoint(column, row)) * scale;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    image.setPixel(corner + QPoint(dx, dy), cell == '#' ? 1 : 2);
                }
            }
        }
    }
    return image;
}

} // namespace art
