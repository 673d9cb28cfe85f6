#pragma once

#include "ResourceLinks.h"

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QVBoxLayout;

namespace tl {
class BrowserPane;
class BusyIndicator;
class FlipPanel;
class ResourceCatalog;
class RightClickFilter;
} // namespace tl

/// The online resources window: the resource table in a collapsible panel, a row of link buttons and the
/// browser pane. The pane (the browser engine) is made when the window is first shown, so a run that never
/// opens the window never starts the engine; addresses asked for before that are kept and loaded then.
class TRes_Updata_Form : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 1044;
    static constexpr int kClientHeight = 522;
    static constexpr int kFlipHeight = 177;
    static constexpr int kStatusHeight = 25;
    static constexpr int kRowHeight = 20;
    static constexpr int kPollMs = 500;

    TRes_Updata_Form(tl::ResourceCatalog* catalog, const tl::ResourceLinks& links, QWidget* parent = nullptr);
    ~TRes_Updata_Form() override;

    /// Has the pane navigate to `address` from the event loop; returns at once. Before the pane exists the
    /// address is kept for it.
    void B_Get_Website(const QString& address);

    void FormShow();
    void FormClose();
    void FormResize();
    void FlipPanel1Change();
    void StringGridDblClick();
    void Timer1Timer();
    void Get_Web_ButtonClick();
    void DownLoad_ButtonClick();
    void Res_Cloud_ButtonClick();
    void Refresh_ButtonClick();
    void MSG_ButtonClick();
    void Tie_Button1Click();
    void TB_ButtonClick();
    void HM_ButtonClick();
    void WebBrowserxDownloadBegin();
    void WebBrowserxDocumentComplete(bool ok);
    /// The user guide in the browser pane (offline help).
    void showGuide();
    void WebBrowserxNewWindow2();

    const tl::ResourceLinks& links() const { return links_; }
    /// The address the pane will load once it exists (empty when it exists).
    QString pendingAddress() const { return pendingAddress_; }

    tl::FlipPanel* FlipPanel1;
    QTableWidget* StringGrid;
    QWidget* StatusBar1;
    QPushButton* Get_Web_Button;
    QPushButton* DownLoad_Button;
    QPushButton* Res_Cloud_Button;
    QLineEdit* URLEdit1;
    QPushButton* Refresh_Button;
    tl::BusyIndicator* ProgressBar1;
    QPushButton* MSG_Button;
    QPushButton* Tie_Button1;
    QPushButton* TB_Button;
    QPushButton* HM_Button;
    tl::BrowserPane* WebBrowserx = nullptr; //!< made at the first showing
    QTimer* Timer1;

    int Web_Mode = 0;
    QStringList Res_Browse_Links;
    QStringList Res_Download_Links;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void buildStatusBar();
    void ensurePane();
    void navigateNow(const QString& address);
    void setColumnWidths();
    void fillTable();
    void setFlipHeader();
    /// Index into the address lists of the selected row when it is a resource row, else -1.
    int selectedResource() const;
    void linkButton(int mode, const QString& address, bool showInEdit);
    void openInEdit(const QString& address);

    tl::ResourceCatalog* catalog_;
    tl::ResourceLinks links_;
    QVBoxLayout* paneHost_;
    tl::RightClickFilter* rightClicks_ = nullptr;
    QString pendingAddress_;
};
