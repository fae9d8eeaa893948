#include "UI/MainWindow.h"

#include <QLabel>

namespace Lumio {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Lumio Duradu Divudoduv"));
    setMinimumSize(1240, 760);
    auto *placeholder = new QLabel(QStringLiteral("Lumio Duradu Divudoduv"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

MainWindow::~MainWindow() = default;

} // namespace Lumio
