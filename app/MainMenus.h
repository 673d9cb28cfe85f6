#pragma once
// The main window's three menus with their items, named as the commands refer to them.

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace tl {

/// Builds `Menu_PopupMenu` (behind the caption's "菜单" button), `SYS_PopupMenu` (the caption's
/// system menu) and `Chart_Menu` (right click on the chart). Items keep their object names so
/// windows and tests find them; the main window connects the handlers.
class MainMenus : public QObject {
    Q_OBJECT
public:
    explicit MainMenus(QWidget* owner);

    QMenu* Menu_PopupMenu;
    QAction* Menu_Save_Item;
    QAction* Normal_Load_Item;
    QMenu* Extensions_Menu;
    QAction* Show_3D_Item;
    QAction* Show_Air_Form_Item;
    QAction* Show_3D_Chart_Item;
    QAction* Channel_Alone_Item;
    QMenu* Shortcut_Menu;
    QAction* User_Guide_Item; ///< the user guide, offline
    QAction* Menu_Exit_Item;

    QMenu* SYS_PopupMenu;
    QAction* SYS_FullScreen_Item;
    QAction* SYS_Hide_Form_Item;
    QAction* SYS_About_Item;
    QAction* Del_Me;
    QAction* SYS_ShutDown_Item;

    QMenu* Chart_Menu;
    QAction* Chart_Axis_Anchor; ///< axis sub-menus are inserted before this separator
    QAction* Horizontal_Axis_Cal_Item;
    QAction* Vertical_Axis_Cal_Item;
    QAction* Cross_Check_Axis_Item;
    QAction* Zoom_Scope_Item;
    QAction* View_Data_Info_Item;
    QAction* Pause_All_Item;
    QAction* Clear_Chart_Item;
    QAction* Hide_Digital_Num_Item;
    QAction* Hide_Grid_Item;
    QAction* Keep_Receiving_Item; ///< while paused the traces keep receiving, the display stands still
    QAction* Full_Screen_Item;
    QAction* Close_Form_Item;
};

} // namespace tl
