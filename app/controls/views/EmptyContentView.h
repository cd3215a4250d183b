#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quantelo {

class ColoredView;
class SpinningProgressIndicator;

// The cover of a table, chart or list with nothing to show: a picture above a
// text, or a spinner in the picture's place while the content loads. The
// layout is built in code (a picture above a text, centred); the vertical
// variant stacks them tighter. Main thread only.
class EmptyContentView : public QWidget {
    Q_OBJECT
public:
    explicit EmptyContentView(QWidget* parent = nullptr);

    QLabel* emptyLabel() const { return emptyLabel_; }
    QLabel* emptyImage() const { return emptyImage_; }
    SpinningProgressIndicator* circularProgress() const { return circularProgress_; }
    ColoredView* backgroundColoredView() const { return backgroundColoredView_; }

    bool isLoading() const { return isLoading_; }
    // Loading: the spinner runs in the picture's place; idle: the picture is
    // back. Setting the value it already has changes nothing.
    void setLoading(bool loading);

    virtual QString nibName() const { return QStringLiteral("EmptyContentView"); }

protected:
    // The variants space picture and text their own way.
    EmptyContentView(QWidget* parent, int spacing);

private:
    void setupView(int spacing);

    QLabel* emptyLabel_ = nullptr;
    QLabel* emptyImage_ = nullptr;
    SpinningProgressIndicator* circularProgress_ = nullptr;
    ColoredView* backgroundColoredView_ = nullptr;
    bool isLoading_ = false;
};

// The same cover with picture and text stacked close together.
class VerticalEmptyContentView : public EmptyContentView {
    Q_OBJECT
public:
    explicit VerticalEmptyContentView(QWidget* parent = nullptr);
    QString nibName() const override { return QStringLiteral("VerticalEmptyContentView"); }
};

} // namespace quantelo
