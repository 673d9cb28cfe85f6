/*
 * Creates the main window's menus, with named actions whose captions are bound to phrases for the
 * interface language. No handler is connected here, so an item does nothing until other code
 * connects to its action. The order of the calls in the constructor is the order on screen.
 */
#include "MainMenus.h"

#include "Retranslation.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tl {

namespace {

QAction* item(QMenu* menu, const char* name, Phrase caption, bool checkable = false) {
    // Added without text; bindText() supplies the caption, so it has a single source.
    QAction* a = menu->addAction(QString());
    bindText(a, caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    return a;
}

QMenu* menu(QWidget* owner, const char* name, Phrase title = {}) {
    // The owner is the parent and deletes the menu; adding it to another menu with addMenu() does
    // not move that ownership.
    auto* m = new QMenu(owner);
    m->setObjectName(QString::fromLatin1(name));
    // Reads the first character, so source must point to a string even when there is no title. An
    // empty one leaves the menu untitled, as with the three top-level popups.
    if (*title.source)
        bindTitle(m, title);
    return m;
}

} // namespace

MainMenus::MainMenus(QWidget* owner) : QObject(owner) {
    Menu_PopupMenu = menu(owner, "Menu_PopupMenu");
    Menu_Save_Item = item(Menu_PopupMenu, "Menu_Save_Item", TL_PHRASE("tl::MainMenus", "保存数据"));
    Normal_Load_Item = item(Menu_PopupMenu, "Normal_Load_Item", TL_PHRASE("tl::MainMenus", "载入数据"));
    Menu_PopupMenu->addSeparator();
    Extensions_Menu = menu(owner, "Extensions_Menu", TL_PHRASE("tl::MainMenus", "扩展功能"));
    Show_3D_Item = item(Extensions_Menu, "Show_3D_Item", TL_PHRASE("tl::MainMenus", "3D立方体"));
    Show_Air_Form_Item = item(Extensions_Menu, "Show_Air_Form_Item", TL_PHRASE("tl::MainMenus", "地平仪"));
    Show_3D_Chart_Item = item(Extensions_Menu, "Show_3D_Chart_Item", TL_PHRASE("tl::MainMenus", "3D图表"));
    Channel_Alone_Item = item(Extensions_Menu, "Channel_Alone_Item", TL_PHRASE("tl::MainMenus", "通道独立"));
    Menu_PopupMenu->addMenu(Extensions_Menu);
    // No entry is added to this submenu here; code that fills it reaches it through the public
    // pointer or the object name.
    Shortcut_Menu = menu(owner, "Shortcut_Menu", TL_PHRASE("tl::MainMenus", "查看快捷键"));
    Menu_PopupMenu->addMenu(Shortcut_Menu);
    User_Guide_Item = item(Menu_PopupMenu, "User_Guide_Item", TL_PHRASE("tl::MainMenus", "使用指南"));
    Menu_PopupMenu->addSeparator();
    // One of three actions captioned 退出 (exit), with SYS_ShutDown_Item and Close_Form_Item. They
    // are separate, so disabling or connecting one leaves the others as they are.
    Menu_Exit_Item = item(Menu_PopupMenu, "Menu_Exit_Item", TL_PHRASE("tl::MainMenus", "退出"));

    SYS_PopupMenu = menu(owner, "SYS_PopupMenu");
    SYS_FullScreen_Item = item(SYS_PopupMenu, "SYS_FullScreen_Item", TL_PHRASE("tl::MainMenus", "全屏"));
    SYS_Hide_Form_Item = item(SYS_PopupMenu, "SYS_Hide_Form_Item", TL_PHRASE("tl::MainMenus", "最小化"));
    SYS_PopupMenu->addSeparator();
    SYS_About_Item = item(SYS_PopupMenu, "SYS_About_Item", TL_PHRASE("tl::MainMenus", "关于"));
    SYS_PopupMenu->addSeparator();
    Del_Me = item(SYS_PopupMenu, "Del_Me", TL_PHRASE("tl::MainMenus", "卸载"));
    SYS_PopupMenu->addSeparator();
    SYS_ShutDown_Item = item(SYS_PopupMenu, "SYS_ShutDown_Item", TL_PHRASE("tl::MainMenus", "退出"));

    Chart_Menu = menu(owner, "Chart_Menu");
    // Created first, so that what is inserted before it lands above the measuring items. QMenu
    // collapses a leading separator by default, so the line shows only once something stands
    // before it.
    Chart_Axis_Anchor = Chart_Menu->addSeparator();
    Horizontal_Axis_Cal_Item =
        item(Chart_Menu, "Horizontal_Axis_Cal_Item", TL_PHRASE("tl::MainMenus", "横轴坐标测量"), true);
    Vertical_Axis_Cal_Item =
        item(Chart_Menu, "Vertical_Axis_Cal_Item", TL_PHRASE("tl::MainMenus", "纵轴坐标测量"), true);
    Cross_Check_Axis_Item = item(Chart_Menu, "Cross_Check_Axis_Item", TL_PHRASE("tl::MainMenus", "十字定标"), true);
    Zoom_Scope_Item = item(Chart_Menu, "Zoom_Scope_Item", TL_PHRASE("tl::MainMenus", "放大镜"), true);
    View_Data_Info_Item = item(Chart_Menu, "View_Data_Info_Item", TL_PHRASE("tl::MainMenus", "数据信息查看"));
    Chart_Menu->addSeparator();
    Pause_All_Item = item(Chart_Menu, "Pause_All_Item", TL_PHRASE("tl::MainMenus", "暂停更新"), true);
    Clear_Chart_Item = item(Chart_Menu, "Clear_Chart_Item", TL_PHRASE("tl::MainMenus", "    清空图表"));
    Keep_Receiving_Item = item(Chart_Menu, "Keep_Receiving_Item", TL_PHRASE("tl::MainMenus", "暂停时继续接收"), true);
    Chart_Menu->addSeparator();
    Hide_Digital_Num_Item = item(Chart_Menu, "Hide_Digital_Num_Item", TL_PHRASE("tl::MainMenus", "隐藏数码管"), true);
    Hide_Grid_Item = item(Chart_Menu, "Hide_Grid_Item", TL_PHRASE("tl::MainMenus", "隐藏网格线"), true);
    Full_Screen_Item = item(Chart_Menu, "Full_Screen_Item", TL_PHRASE("tl::MainMenus", "全屏显示"));
    Chart_Menu->addSeparator();
    Close_Form_Item = item(Chart_Menu, "Close_Form_Item", TL_PHRASE("tl::MainMenus", "        退出"));

    // Commands whose windows come later stay visible but inert until then.
    for (QAction* a : {Show_3D_Item, Show_Air_Form_Item, Show_3D_Chart_Item, Channel_Alone_Item})
        a->setEnabled(false);
}

} // namespace tl
