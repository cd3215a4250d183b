#pragma once

#include <QWidget>

namespace quantelo::test {

// Shows the palette as it stands: one row per entry group, its title and a
// swatch of every entry in the group, on the palette's window background.
class PaletteView : public QWidget {
public:
    static constexpr int kSwatch = 14; // a swatch and the gap after it
    static constexpr int kRow = 20;    // height of one group's row
    static constexpr int kTitle = 420; // width of the titles' column
    static constexpr int kMargin = 8;

    explicit PaletteView(QWidget* parent = nullptr);

    // Where the swatch of entry `position` of group `group` is drawn.
    static QRect swatchRect(int group, int position);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo::test
