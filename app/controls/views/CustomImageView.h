#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace quantelo {

// A background picture named by an image name, scaled to the view. The name
// is read once, when the view is first shown: set it before. A missing
// picture leaves the view empty. Main thread only.
class CustomImageView : public QWidget {
    Q_OBJECT
public:
    explicit CustomImageView(QWidget* parent = nullptr) : QWidget(parent) {}

    std::optional<QString> imageName;
    const QImage& image() const { return image_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool loaded_ = false;
    QImage image_;
};

} // namespace quantelo
