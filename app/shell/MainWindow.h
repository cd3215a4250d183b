#pragma once

#include <QMainWindow>

namespace quantelo {

// The terminal's main window. Empty until the workspace is built.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace quantelo
