// Program entry: one running copy, every window created once, then the event loop.
#include "TForm1.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tracelynx"));
    TForm1 form;
    form.show();
    return QApplication::exec();
}
