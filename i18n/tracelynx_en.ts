<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>tl::MainMenus</name>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>载入数据</source>
        <translation>Load data</translation>
    </message>
    <message>
        <source>扩展功能</source>
        <translation>Extensions</translation>
    </message>
    <message>
        <source>3D立方体</source>
        <translation>3D cube</translation>
    </message>
    <message>
        <source>地平仪</source>
        <translation>Artificial horizon</translation>
    </message>
    <message>
        <source>3D图表</source>
        <translation>3D chart</translation>
    </message>
    <message>
        <source>通道独立</source>
        <translation>Separate channels</translation>
    </message>
    <message>
        <source>查看快捷键</source>
        <translation>Shortcut keys</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>全屏</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>卸载</source>
        <translation>Uninstall</translation>
    </message>
    <message>
        <source>横轴坐标测量</source>
        <translation>Horizontal measuring band</translation>
    </message>
    <message>
        <source>纵轴坐标测量</source>
        <translation>Vertical measuring band</translation>
    </message>
    <message>
        <source>十字定标</source>
        <translation>Cross-hair</translation>
    </message>
    <message>
        <source>放大镜</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>数据信息查看</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>暂停更新</source>
        <translation>Pause display</translation>
    </message>
    <message>
        <source>    清空图表</source>
        <translation>Clear chart</translation>
    </message>
    <message>
        <source>隐藏数码管</source>
        <translation>Hide digit displays</translation>
    </message>
    <message>
        <source>隐藏网格线</source>
        <translation>Hide grid</translation>
    </message>
    <message>
        <source>全屏显示</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>        退出</source>
        <translation>Exit</translation>
    </message>
</context>
</TS>