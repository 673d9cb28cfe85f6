#pragma once
// A real main window with a private documents folder, message boxes recorded, and helpers that
// answer the real file dialogs and the preview window when they open modally.

#include "DataFilesControl.h"
#include "FrameBytes.h"
#include "LoadControl.h"
#include "MessageSeam.h"
#include "ScopeChart.h"
#include "TData_In_Form.h"
#include "TForm1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tl::test {

/// Runs `act` on the modal widget of type W once it is shown (checked every 10 ms, for up to 20 s).
template <class W> void whenModal(std::function<void(W*)> act) {
    auto* timer = new QTimer;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act, end] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if (std::chrono::steady_clock::now() > end) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal " << W::staticMetaObject.className() << " appeared";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
        }
    });
    timer->start(10);
}

/// What a file dialog proposed when it opened.
struct Proposal {
    QString fileName;
    QString filter;
};

/// Answers the next file dialog: selects filter `filterIndex` (1-based, 0 keeps it), types `path`
/// and confirms; an empty path cancels.
inline void answerFileDialog(const QString& path, int filterIndex = 0, Proposal* proposal = nullptr) {
    whenModal<QFileDialog>([=](QFileDialog* d) {
        if (proposal)
            // The name as the field shows it; selectedFiles() would add the filter's suffix.
            *proposal = {d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), d->selectedNameFilter()};
        if (path.isEmpty()) {
            d->reject();
            return;
        }
        if (filterIndex > 0)
            d->selectNameFilter(d->nameFilters().at(filterIndex - 1));
        // Typed into the name field, as a user does (selectFile leaves a focused field alone). A file
        // still selected in the list from an earlier use would win over the typed name.
        d->setDirectory(QFileInfo(path).absolutePath());
        if (auto* list = d->findChild<QListView*>(QStringLiteral("listView")))
            list->selectionModel()->clearSelection();
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(d)->accept(); // the dialog's own accept, reached through QDialog
    });
}

class DataFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        // The documents folder of this test, found by the standard paths through the user's folder list.
        QDir().mkpath(home.filePath(QStringLiteral("config")));
        QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + home.filePath(QStringLiteral("Documents")).toUtf8() + "\"\n");
        dirs.close();
        MessageSeam::install([this](const QString&, const QString& text) { messages << text; });
        form = std::make_unique<TForm1>();
        preview = new TData_In_Form(form.get());
        form->attachWindows({.loadPreview = preview});
        form->resize(form->size());
    }
    void TearDown() override {
        form.reset();
        MessageSeam::uninstall();
    }

    void feed(const std::vector<float>& values) {
        const auto f = makeFrame(values);
        form->CommReceiveData(f.data(), static_cast<std::uint16_t>(f.size()));
    }
    QString dataFolder() const { return home.filePath(QStringLiteral("Documents/Orbvex/Tracelynx/")); }
    QString writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    std::size_t points(int channel) const { return form->model().trace(channel - 1).size(); }
    LoadControl& loader() { return *form->dataFiles()->loader(); }

    /// Runs the load command on `path`; with `confirm` presses "确定载入" (replay when asked) and
    /// waits for the feeding to end.
    void load(const QString& path, bool confirm = true, bool replay = false, int rate = 100000) {
        answerFileDialog(path);
        if (confirm)
            whenModal<TData_In_Form>([=](TData_In_Form* p) {
                p->Message_Button->setChecked(replay);
                p->Rate_SpinBox->setValue(rate);
                p->Load_Button->click();
            });
        form->Normal_Load_ItemClick();
        if (confirm)
            waitForFeeding();
    }
    void waitForFeeding() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        QCoreApplication::processEvents();
        while (loader().feeding() && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_FALSE(loader().feeding());
    }

    QTemporaryDir home;
    std::unique_ptr<TForm1> form;
    TData_In_Form* preview = nullptr;
    QStringList messages; ///< texts of the boxes the window would have shown
};

} // namespace tl::test
