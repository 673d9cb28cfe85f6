<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Air_Show</name>
    <message>
        <source>航向角:</source>
        <translation>Course:</translation>
    </message>
    <message>
        <source>俯仰角:</source>
        <translation>Pitch:</translation>
    </message>
    <message>
        <source>横滚角:</source>
        <translation>Roll:</translation>
    </message>
</context>
<context>
    <name>TAbout_Form</name>
    <message>
        <source>...关于...</source>
        <translation>About</translation>
    </message>
    <message>
        <source>软件版本： v3.5</source>
        <translation>Version: v3.5</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>串口虚拟示波器</source>
        <translation>Serial scope</translation>
    </message>
    <message>
        <source>启动次数： </source>
        <translation>Starts: </translation>
    </message>
</context>
<context>
    <name>TAir_Form</name>
    <message>
        <source>地平仪</source>
        <translation>Artificial horizon</translation>
    </message>
</context>
<context>
    <name>TChart_Alone_Form</name>
    <message>
        <source>通道独立显示</source>
        <translation>Separate channels</translation>
    </message>
    <message>
        <source>暂停更新</source>
        <translation>Pause display</translation>
    </message>
    <message>
        <source>暂停各通道更新</source>
        <translation>Pause channel plots</translation>
    </message>
    <message>
        <source>暂停直方图更新</source>
        <translation>Pause bar chart</translation>
    </message>
    <message>
        <source>通道标题设置</source>
        <translation>Channel titles</translation>
    </message>
    <message>
        <source>清空图表</source>
        <translation>Clear chart</translation>
    </message>
</context>
<context>
    <name>TData_In_Form</name>
    <message>
        <source>待载入通道数据浏览</source>
        <translation>Preview of the data to load</translation>
    </message>
    <message>
        <source>数据总列数：</source>
        <translation>Total columns:</translation>
    </message>
    <message>
        <source>回放模式载入</source>
        <translation>Load as replay</translation>
    </message>
    <message>
        <source>&lt;b&gt;请谨慎选择此项&lt;/b&gt;&lt;br&gt;当载入点数大于600点时将强制&lt;br&gt;切换为固定点距模式。</source>
        <translation>&lt;b&gt;Choose this with care&lt;/b&gt;&lt;br&gt;Loading more than 600 points forces&lt;br&gt;the fixed point spacing mode.</translation>
    </message>
    <message>
        <source> 点/秒</source>
        <translation> points/s</translation>
    </message>
    <message>
        <source>回放模式每秒载入的点数</source>
        <translation>Points loaded per second in a replay</translation>
    </message>
    <message>
        <source>回放速度：</source>
        <translation>Replay speed:</translation>
    </message>
    <message>
        <source>确定载入</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation>Reload</translation>
    </message>
</context>
<context>
    <name>TData_Info_Form</name>
    <message>
        <source>数据来源：</source>
        <translation>Source:</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
</context>
<context>
    <name>TDel_Me_Form</name>
    <message>
        <source>  此操作将从本机中彻底删除 Quillmarsh
并清除其在使用过程中而产生的配置信息！
                            确定删除？</source>
        <translation>This removes Quillmarsh from this
computer and deletes its settings.
Remove it?</translation>
    </message>
    <message>
        <source>我确定要删除  Quillmarsh ！</source>
        <translation>Yes, remove Quillmarsh</translation>
    </message>
    <message>
        <source>卸载 Tracelynx</source>
        <translation>Uninstall Tracelynx</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source> R：</source>
        <translation> R: </translation>
    </message>
    <message>
        <source> FPS：</source>
        <translation> FPS: </translation>
    </message>
    <message>
        <source> 暂停丢弃：</source>
        <translation> Dropped: </translation>
    </message>
    <message>
        <source> 端口已断开，等待设备重新连接…</source>
        <translation> Port lost, waiting for the device to return…</translation>
    </message>
    <message>
        <source> X：</source>
        <translation> X: </translation>
    </message>
    <message>
        <source> Y：</source>
        <translation> Y: </translation>
    </message>
</context>
<context>
    <name>TManual_Set_Display_Range_Form</name>
    <message>
        <source>最大范围值：</source>
        <translation>Maximum:</translation>
    </message>
    <message>
        <source>最小范围值：</source>
        <translation>Minimum:</translation>
    </message>
    <message>
        <source>此值必须大于最小范围值</source>
        <translation>Must be greater than the minimum</translation>
    </message>
    <message>
        <source>此值必须小于最大范围值</source>
        <translation>Must be less than the maximum</translation>
    </message>
    <message>
        <source>颠倒</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TMy_Showmessage_Form</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TRes_Updata_Form</name>
    <message>
        <source>Orbvex  最新资源浏览</source>
        <translation>Orbvex resources</translation>
    </message>
    <message>
        <source>检查更新资源</source>
        <translation>Check for resources</translation>
    </message>
    <message>
        <source>打开选中资源下载页</source>
        <translation>Open download page</translation>
    </message>
    <message>
        <source>资源云</source>
        <translation>Resource cloud</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>留言板</source>
        <translation>Message board</translation>
    </message>
    <message>
        <source>贴吧</source>
        <translation>Forum</translation>
    </message>
    <message>
        <source>Orbvex淘宝</source>
        <translation>Orbvex shop</translation>
    </message>
    <message>
        <source>Orbvex主页</source>
        <translation>Orbvex home</translation>
    </message>
    <message>
        <source>资源说明   (...双击浏览...)</source>
        <translation>Resource (double-click to browse)</translation>
    </message>
    <message>
        <source>版本</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>更新时间</source>
        <translation>Updated</translation>
    </message>
    <message>
        <source>大小(MB)</source>
        <translation>Size (MB)</translation>
    </message>
    <message>
        <source>资源更新成功...</source>
        <translation>Resources updated</translation>
    </message>
    <message>
        <source>资源更新失败...</source>
        <translation>Update failed</translation>
    </message>
    <message>
        <source>获取最新资源成功...   共计：</source>
        <translation>Latest resources fetched...   Total: </translation>
    </message>
    <message>
        <source>条...     </source>
        <translation> items...   </translation>
    </message>
    <message>
        <source>当前版本: </source>
        <translation>Current version: </translation>
    </message>
    <message>
        <source> , 最新版本: </source>
        <translation>, latest version: </translation>
    </message>
    <message>
        <source>--&gt; 单击隐藏 &lt;--</source>
        <translation>--&gt; Click to hide &lt;--</translation>
    </message>
    <message>
        <source>--&gt; 单击显示 &lt;--</source>
        <translation>--&gt; Click to show &lt;--</translation>
    </message>
</context>
<context>
    <name>TSet_Sub_Chart_Labels_Form</name>
    <message>
        <source>通道标题设置</source>
        <translation>Channel titles</translation>
    </message>
    <message>
        <source>CH%1：</source>
        <translation>CH%1:</translation>
    </message>
    <message>
        <source>- 恢复默认标题 -</source>
        <translation>- Default titles -</translation>
    </message>
</context>
<context>
    <name>TView_3D_Form</name>
    <message>
        <source>3D 立方体</source>
        <translation>3D cube</translation>
    </message>
</context>
<context>
    <name>T_3D_Chart_Form</name>
    <message>
        <source>3D图表</source>
        <translation>3D chart</translation>
    </message>
    <message>
        <source>坐标重置</source>
        <translation>Reset axes</translation>
    </message>
    <message>
        <source>线条开关</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>描点开关</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>网格开关</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>量值开关</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>tl::CaptionBar</name>
    <message>
        <source>系统菜单</source>
        <translation>System menu</translation>
    </message>
    <message>
        <source>菜单</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>主菜单</source>
        <translation>Main menu</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>✕</source>
        <translation>✕</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>tl::Capture</name>
    <message>
        <source>数据缺口：%1 处</source>
        <translation>Gaps: %1</translation>
    </message>
</context>
<context>
    <name>tl::ChannelBarChart</name>
    <message>
        <source>各通道数据直方图      (双击图表隐藏/显示标签)</source>
        <translation>Latest value of each channel   (double-click to show/hide labels)</translation>
    </message>
</context>
<context>
    <name>tl::ConsoleControl</name>
    <message>
        <source>控制台</source>
        <translation>Console</translation>
    </message>
</context>
<context>
    <name>tl::ConsolePane</name>
    <message>
        <source>收到的文本行</source>
        <translation>Received text lines</translation>
    </message>
    <message>
        <source>未找到</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>控制台</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation>Find next</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>查找</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>tl::DataFilesControl</name>
    <message>
        <source>没有数据可以保存！</source>
        <translation>There is no data to save!</translation>
    </message>
    <message>
        <source>数据保存完毕！</source>
        <translation>Data saved!</translation>
    </message>
    <message>
        <source>数据保存失败！</source>
        <translation>Saving the data failed!</translation>
    </message>
    <message>
        <source>文本文件(.txt) (*.txt)</source>
        <translation>Text file (.txt) (*.txt)</translation>
    </message>
    <message>
        <source>文本表格(.csv) (*.csv)</source>
        <translation>Text table (.csv) (*.csv)</translation>
    </message>
    <message>
        <source>BMP图片(.bmp) (*.bmp)</source>
        <translation>BMP picture (.bmp) (*.bmp)</translation>
    </message>
    <message>
        <source>JPG图片(.jpg) (*.jpg)</source>
        <translation>JPG picture (.jpg) (*.jpg)</translation>
    </message>
    <message>
        <source>PNG图片(.png) (*.png)</source>
        <translation>PNG picture (.png) (*.png)</translation>
    </message>
    <message>
        <source>HDF5数据(.h5) (*.h5 *.hdf5)</source>
        <translation>HDF5 data (.h5) (*.h5 *.hdf5)</translation>
    </message>
    <message>
        <source>按列文本表格(.csv) (*.csv)</source>
        <translation>Text table by columns (.csv) (*.csv)</translation>
    </message>
    <message>
        <source>保存通道数据</source>
        <translation>Save channel data</translation>
    </message>
    <message>
        <source>数据已保存在：%1 目录下</source>
        <translation>Data saved in the folder %1</translation>
    </message>
    <message>
        <source>图像已保存在：%1 目录下</source>
        <translation>Picture saved in the folder %1</translation>
    </message>
</context>
<context>
    <name>tl::DeviceLinkControl</name>
    <message>
        <source>发送面板</source>
        <translation>Send panel</translation>
    </message>
    <message>
        <source>设备变量</source>
        <translation>Device variables</translation>
    </message>
    <message>
        <source>设备：%1 个通道已命名，%2 个变量</source>
        <translation>Device: %1 channels named, %2 variables</translation>
    </message>
    <message>
        <source>，采样周期 %1 s（%2 µs）</source>
        <translation>, sample period %1 s (%2 µs)</translation>
    </message>
</context>
<context>
    <name>tl::FileReason</name>
    <message>
        <source>the first line does not begin with &quot;index&quot;</source>
        <translation>the first line does not begin with &quot;index&quot;</translation>
    </message>
    <message>
        <source>the header names no channel</source>
        <translation>the header names no channel</translation>
    </message>
    <message>
        <source>not an HDF5 file</source>
        <translation>not an HDF5 file</translation>
    </message>
    <message>
        <source>no dataset CH1 .. CH10</source>
        <translation>no dataset CH1 .. CH10</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>cannot open %1</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>cannot read %1</translation>
    </message>
    <message>
        <source>range outside %1</source>
        <translation>range outside %1</translation>
    </message>
    <message>
        <source>needs about %1 MB of memory, %2 MB available</source>
        <translation>needs about %1 MB of memory, %2 MB available</translation>
    </message>
</context>
<context>
    <name>tl::FourierWindow</name>
    <message>
        <source>Spectrum</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>Last N points</source>
        <translation>Last N points</translation>
    </message>
    <message>
        <source>Shown window</source>
        <translation>Shown window</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Averages </source>
        <translation>Averages </translation>
    </message>
    <message>
        <source>Peak readout</source>
        <translation>Peak readout</translation>
    </message>
    <message>
        <source>Frequency (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Frequency (bins)</source>
        <translation>Frequency (bins)</translation>
    </message>
    <message>
        <source>Amplitude (dB)</source>
        <translation>Amplitude (dB)</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
</context>
<context>
    <name>tl::HorizontalAxisControl</name>
    <message>
        <source>横轴显示模式</source>
        <translation>Horizontal axis mode</translation>
    </message>
    <message>
        <source>自动点距(缩进)</source>
        <translation>Automatic spacing (fit)</translation>
    </message>
    <message>
        <source>固定点距(平移)</source>
        <translation>Fixed spacing (scroll)</translation>
    </message>
    <message>
        <source>固定点距(刷新)</source>
        <translation>Fixed spacing (refresh)</translation>
    </message>
    <message>
        <source>%1点</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>设定每页点数</source>
        <translation>Points per page</translation>
    </message>
</context>
<context>
    <name>tl::LinkAddress</name>
    <message>
        <source>请输入地址。</source>
        <translation>Enter an address.</translation>
    </message>
    <message>
        <source>端口号必须是 1 到 65535 之间的数字。</source>
        <translation>The port must be a number from 1 to 65535.</translation>
    </message>
    <message>
        <source>缺少主机名或 IP 地址。</source>
        <translation>The host name or IP address is missing.</translation>
    </message>
    <message>
        <source>主机名中有不允许的字符。</source>
        <translation>The host name contains characters that are not allowed.</translation>
    </message>
    <message>
        <source>IPv6 地址需写在方括号中，例如 [::1]:5000。</source>
        <translation>Write an IPv6 address in brackets, for example [::1]:5000.</translation>
    </message>
    <message>
        <source>地址须以 mqtt:// 或 mqtts:// 开头。</source>
        <translation>The address must begin with mqtt:// or mqtts://.</translation>
    </message>
    <message>
        <source>缺少主题，例如 mqtt://127.0.0.1:1883/lab/#。</source>
        <translation>The topic is missing, for example mqtt://127.0.0.1:1883/lab/#.</translation>
    </message>
    <message>
        <source>主题中的 + 和 # 必须单独占一级，# 只能在最后一级。</source>
        <translation>In a topic, + and # must each be a whole level, and # only the last one.</translation>
    </message>
    <message>
        <source>发布前缀中不能有 + 或 #。</source>
        <translation>The publish prefix may not contain + or #.</translation>
    </message>
    <message>
        <source>用户名或密码中的 % 编码无效。</source>
        <translation>The user name or password has an invalid % escape.</translation>
    </message>
</context>
<context>
    <name>tl::LinkHealth</name>
    <message>
        <source>已接收帧：%1
丢弃字节：%2
重新同步：%3
数据块：%4
</source>
        <translation>Frames received: %1
Bytes dropped: %2
Resyncs: %3
Blocks: %4
</translation>
    </message>
    <message>
        <source>帧长度：尚无</source>
        <translation>Frame length: none yet</translation>
    </message>
    <message>
        <source>帧长度：%1 字节（%2 通道）</source>
        <translation>Frame length: %1 bytes (%2 channels)</translation>
    </message>
    <message>
        <source>%1 波特最高帧率：%2 帧/秒（帧间静默 1 ms：%3 帧/秒）</source>
        <translation>Highest frame rate at %1 baud: %2 frames/s (with 1 ms of silence between frames: %3 frames/s)</translation>
    </message>
</context>
<context>
    <name>tl::LoadControl</name>
    <message>
        <source>无法读取 %1：%2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
    <message>
        <source>文件是空的。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>第 1 行之后没有通道数据行。</source>
        <translation>No channel line follows line 1.</translation>
    </message>
    <message>
        <source>第 12 行：最多 10 个通道（标题行之后 10 行），此文件有 %1 行。</source>
        <translation>Line 12: at most 10 channels (10 lines after the header); this file has %1 lines.</translation>
    </message>
    <message>
        <source>未载入任何数据！</source>
        <translation>Nothing was loaded!</translation>
    </message>
    <message>
        <source>通道 %1 的第 1 个数据不是数字。</source>
        <translation>The first value of channel %1 is not a number.</translation>
    </message>
    <message>
        <source>载入失败！</source>
        <translation>Loading failed!</translation>
    </message>
    <message>
        <source>文本表格(*.csv) (*.csv)</source>
        <translation>Text table (*.csv) (*.csv)</translation>
    </message>
    <message>
        <source>HDF5数据(*.h5) (*.h5 *.hdf5)</source>
        <translation>HDF5 data (*.h5) (*.h5 *.hdf5)</translation>
    </message>
    <message>
        <source>打开数据文件</source>
        <translation>Open data file</translation>
    </message>
    <message>
        <source>文件大于 %1 MB。</source>
        <translation>The file is larger than %1 MB.</translation>
    </message>
    <message>
        <source>不能载入空文件！</source>
        <translation>An empty file cannot be loaded!</translation>
    </message>
    <message>
        <source>文件格式错误！</source>
        <translation>Wrong file format!</translation>
    </message>
    <message>
        <source>载入数据错误！</source>
        <translation>Error loading the data!</translation>
    </message>
    <message>
        <source>数据载入完毕！</source>
        <translation>Data loaded!</translation>
    </message>
    <message>
        <source>通道 %1 的第 %2 个数据不是数字，载入停在此处。</source>
        <translation>Value %2 of channel %1 is not a number; loading stopped there.</translation>
    </message>
</context>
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
        <source>暂停时继续接收</source>
        <translation>Keep receiving while paused</translation>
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
    <message>
        <source>使用指南</source>
        <translation>User guide</translation>
    </message>
</context>
<context>
    <name>tl::MainStatusBar</name>
    <message>
        <source>地址</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>数据格式</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>终止载入</source>
        <translation>Stop loading</translation>
    </message>
    <message>
        <source>暂停更新</source>
        <translation>Pause display</translation>
    </message>
    <message>
        <source>    官方淘宝店铺</source>
        <translation>Official shop</translation>
    </message>
    <message>
        <source> 端口未开启 </source>
        <translation> Port closed </translation>
    </message>
    <message>
        <source> 选择波特率：</source>
        <translation> Baud rate: </translation>
    </message>
    <message>
        <source> 选择端口号：</source>
        <translation> Port: </translation>
    </message>
    <message>
        <source> R：0</source>
        <translation> R: 0</translation>
    </message>
    <message>
        <source> R：00000000</source>
        <translation> R: 00000000</translation>
    </message>
    <message>
        <source> FPS：0</source>
        <translation> FPS: 0</translation>
    </message>
    <message>
        <source> FPS：00000</source>
        <translation> FPS: 00000</translation>
    </message>
    <message>
        <source> 暂停丢弃：0</source>
        <translation> Dropped: 0</translation>
    </message>
    <message>
        <source> 暂停丢弃：0000000</source>
        <translation> Dropped: 0000000</translation>
    </message>
    <message>
        <source> X：0.0</source>
        <translation> X: 0.0</translation>
    </message>
    <message>
        <source> X：-0000.00</source>
        <translation> X: -0000.00</translation>
    </message>
    <message>
        <source> Y：0.0</source>
        <translation> Y: 0.0</translation>
    </message>
    <message>
        <source> Y：-0000.00</source>
        <translation> Y: -0000.00</translation>
    </message>
    <message>
        <source> 窗口置顶</source>
        <translation> Stay on top</translation>
    </message>
</context>
<context>
    <name>tl::MeasurementTools</name>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
</context>
<context>
    <name>tl::MqttClient</name>
    <message>
        <source>无法创建 MQTT 客户端</source>
        <translation>Cannot create the MQTT client</translation>
    </message>
</context>
<context>
    <name>tl::MqttLink</name>
    <message>
        <source>与代理服务器的连接已断开</source>
        <translation>The connection to the broker was lost</translation>
    </message>
    <message>
        <source>无法连接 MQTT 代理服务器 %1：%2</source>
        <translation>Cannot connect to the MQTT broker %1: %2</translation>
    </message>
    <message>
        <source>MQTT 代理服务器 %1 无应答</source>
        <translation>The MQTT broker %1 does not answer</translation>
    </message>
    <message>
        <source>MQTT 代理服务器 %1 在应答前断开了连接（TLS 证书不受信任或协议不符？）</source>
        <translation>The MQTT broker %1 closed the connection before answering (untrusted TLS certificate or another protocol?)</translation>
    </message>
    <message>
        <source>MQTT 代理服务器 %1 拒绝连接：%2</source>
        <translation>The MQTT broker %1 refused the connection: %2</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>连接中断，正在重连</source>
        <translation>connection lost, reconnecting</translation>
    </message>
    <message>
        <source>%1：%2
接收：%3 条消息，%4 字节
重连：%5 次</source>
        <translation>%1: %2
Received: %3 messages, %4 bytes
Reconnects: %5</translation>
    </message>
</context>
<context>
    <name>tl::MqttPublisher</name>
    <message>
        <source>已连接</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>MQTT 发布 %1：%2
已发布：%3 个样本，未发布：%4 个样本</source>
        <translation>MQTT publishing %1: %2
Published: %3 samples, not published: %4 samples</translation>
    </message>
</context>
<context>
    <name>tl::NetworkLinks</name>
    <message>
        <source>TCP 客户端</source>
        <translation>TCP client</translation>
    </message>
    <message>
        <source>主机:端口，例如 192.168.1.50:5000</source>
        <translation>host:port, for example 192.168.1.50:5000</translation>
    </message>
    <message>
        <source>UDP 监听</source>
        <translation>UDP listen</translation>
    </message>
    <message>
        <source>[地址:]端口，例如 5000</source>
        <translation>[address:]port, for example 5000</translation>
    </message>
    <message>
        <source>MQTT 订阅</source>
        <translation>MQTT subscribe</translation>
    </message>
    <message>
        <source>mqtt://主机:端口/主题，例如 mqtt://127.0.0.1/lab/#</source>
        <translation>mqtt://host:port/topic, for example mqtt://127.0.0.1/lab/#</translation>
    </message>
</context>
<context>
    <name>tl::PortControls</name>
    <message>
        <source>打开端口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>关闭端口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source> 已连接 </source>
        <translation> Connected </translation>
    </message>
    <message>
        <source> 端口已开启</source>
        <translation> Port open</translation>
    </message>
    <message>
        <source> 端口未开启</source>
        <translation> Port closed</translation>
    </message>
</context>
<context>
    <name>tl::PortList</name>
    <message>
        <source>无可用端口!</source>
        <translation>No port available!</translation>
    </message>
</context>
<context>
    <name>tl::PublishControl</name>
    <message>
        <source>发布到 MQTT</source>
        <translation>Publish to MQTT</translation>
    </message>
    <message>
        <source>MQTT 发布设置…</source>
        <translation>MQTT publish settings…</translation>
    </message>
    <message>
        <source>MQTT 发布</source>
        <translation>MQTT publishing</translation>
    </message>
</context>
<context>
    <name>tl::PublishSettingsDialog</name>
    <message>
        <source>MQTT 发布设置</source>
        <translation>MQTT publish settings</translation>
    </message>
    <message>
        <source>mqtt://主机:端口 或 mqtts://主机:端口</source>
        <translation>mqtt://host:port or mqtts://host:port</translation>
    </message>
    <message>
        <source>留空则自动生成</source>
        <translation>Leave empty to have one made</translation>
    </message>
    <message>
        <source>代理服务器：</source>
        <translation>Broker:</translation>
    </message>
    <message>
        <source>主题前缀：</source>
        <translation>Topic prefix:</translation>
    </message>
    <message>
        <source>客户端 ID：</source>
        <translation>Client ID:</translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>密码：</source>
        <translation>Password:</translation>
    </message>
</context>
<context>
    <name>tl::RawRecordingControl</name>
    <message>
        <source>记录原始数据</source>
        <translation>Record raw data</translation>
    </message>
    <message>
        <source>原始数据记录失败：无法创建文件夹 </source>
        <translation>Raw recording failed: cannot create the folder </translation>
    </message>
    <message>
        <source>原始数据记录失败：</source>
        <translation>Raw recording failed: </translation>
    </message>
    <message>
        <source>原始数据已记录：</source>
        <translation>Raw data recorded: </translation>
    </message>
</context>
<context>
    <name>tl::ReconnectControl</name>
    <message>
        <source>自动重连</source>
        <translation>Reconnect automatically</translation>
    </message>
    <message>
        <source>自动重连：%1 次</source>
        <translation>Reopened automatically: %1 times</translation>
    </message>
    <message>
        <source>，正在等待设备</source>
        <translation>, waiting for the device</translation>
    </message>
</context>
<context>
    <name>tl::ScopeAnalysis</name>
    <message>
        <source> Trigger: off</source>
        <translation> Trigger: off</translation>
    </message>
    <message>
        <source> Trigger: triggered </source>
        <translation> Trigger: triggered </translation>
    </message>
    <message>
        <source>Trigger…</source>
        <translation>Trigger…</translation>
    </message>
    <message>
        <source>Spectrum…</source>
        <translation>Spectrum…</translation>
    </message>
    <message>
        <source>XY…</source>
        <translation>XY…</translation>
    </message>
    <message>
        <source> Trigger: %1</source>
        <translation> Trigger: %1</translation>
    </message>
</context>
<context>
    <name>tl::SerialErrorText</name>
    <message>
        <source>端口打开错误！</source>
        <translation>The port could not be opened!</translation>
    </message>
    <message>
        <source>当前用户无权访问该端口（请将用户加入 %1 组）。</source>
        <translation>You have no access to this port (add your user to the %1 group).</translation>
    </message>
    <message>
        <source>该端口正被其他程序占用。</source>
        <translation>Another program is using this port.</translation>
    </message>
    <message>
        <source>端口连接已断开，端口已关闭。</source>
        <translation>The port connection was lost; the port is closed.</translation>
    </message>
    <message>
        <source>该端口不允许写入，已以只读方式打开：照常接收，不能发送。</source>
        <translation>The port does not allow writing and was opened read-only: receiving goes on, sending is off.</translation>
    </message>
</context>
<context>
    <name>tl::ShortcutKeys</name>
    <message>
        <source>            屏蔽所有快捷键</source>
        <translation>Disable all shortcut keys</translation>
    </message>
    <message>
        <source>退出                        Alt+F4</source>
        <translation>Exit	Alt+F4</translation>
    </message>
</context>
<context>
    <name>tl::ShortcutTable</name>
    <message>
        <source>全屏显示                   Alt+Enter</source>
        <translation>Full screen	Alt+Enter</translation>
    </message>
    <message>
        <source>帮助与支持                F1</source>
        <translation>Help and support	F1</translation>
    </message>
    <message>
        <source>开启\关闭所有通道   F2</source>
        <translation>All channels on/off	F2</translation>
    </message>
    <message>
        <source>隐藏\显示数码管       F3</source>
        <translation>Hide/show digit displays	F3</translation>
    </message>
    <message>
        <source>隐藏\显示网格线       F4</source>
        <translation>Hide/show grid	F4</translation>
    </message>
    <message>
        <source>清空图表                    F5</source>
        <translation>Clear chart	F5</translation>
    </message>
    <message>
        <source>快速保存数据            F11</source>
        <translation>Quick save	F11</translation>
    </message>
    <message>
        <source>快速截图                    F12</source>
        <translation>Quick picture	F12</translation>
    </message>
    <message>
        <source>暂停\开启更新          Alt+P</source>
        <translation>Pause/resume display	Alt+P</translation>
    </message>
    <message>
        <source>数据信息查看           Alt+D</source>
        <translation>Statistics	Alt+D</translation>
    </message>
    <message>
        <source>自动点距(缩进)        Alt+Q</source>
        <translation>Automatic spacing	Alt+Q</translation>
    </message>
    <message>
        <source>固定间距(平移)        Alt+W</source>
        <translation>Fixed spacing, scroll	Alt+W</translation>
    </message>
    <message>
        <source>固定点距(刷新)        Alt+E</source>
        <translation>Fixed spacing, refresh	Alt+E</translation>
    </message>
    <message>
        <source>纵坐标测量              Alt+Z</source>
        <translation>Vertical band	Alt+Z</translation>
    </message>
    <message>
        <source>横坐标测量              Alt+X</source>
        <translation>Horizontal band	Alt+X</translation>
    </message>
    <message>
        <source>十字定标                  Alt+C</source>
        <translation>Cross-hair	Alt+C</translation>
    </message>
    <message>
        <source>数据另存为              Alt+S</source>
        <translation>Save data as	Alt+S</translation>
    </message>
    <message>
        <source>载入数据                  Alt+O</source>
        <translation>Load data	Alt+O</translation>
    </message>
    <message>
        <source>放大                          =</source>
        <translation>Zoom in	=</translation>
    </message>
    <message>
        <source>缩小                          -</source>
        <translation>Zoom out	-</translation>
    </message>
    <message>
        <source>撤销缩放                  BkSp</source>
        <translation>Undo zoom	BkSp</translation>
    </message>
    <message>
        <source>窗口置顶                  Alt+T</source>
        <translation>Always on top	Alt+T</translation>
    </message>
</context>
<context>
    <name>tl::SingleInstanceGuard</name>
    <message>
        <source>Tracelynx 已经在运行，无需重复启动。</source>
        <translation>Tracelynx is already running; there is no need to start it again.</translation>
    </message>
</context>
<context>
    <name>tl::StartupSettings</name>
    <message>
        <source>Tracelynx 因无法建立必要的配置信息而无法正常启动！</source>
        <translation>Tracelynx cannot start because it cannot create the configuration it needs!</translation>
    </message>
    <message>
        <source>请尝试以管理员身份运行Tracelynx</source>
        <translation>Try running Tracelynx as administrator</translation>
    </message>
</context>
<context>
    <name>tl::TcpLink</name>
    <message>
        <source>连接超时</source>
        <translation>connection timed out</translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation>connection failed</translation>
    </message>
    <message>
        <source>无法连接 %1：%2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>not connected</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>connected</translation>
    </message>
    <message>
        <source>连接中断，正在重连</source>
        <translation>connection lost, reconnecting</translation>
    </message>
    <message>
        <source>%1：%2
接收：%3 字节，%4 块
重连：%5 次</source>
        <translation>%1: %2
Received: %3 bytes, %4 blocks
Reconnects: %5</translation>
    </message>
</context>
<context>
    <name>tl::TimeAxisControl</name>
    <message>
        <source>样本序号</source>
        <translation>Sample number</translation>
    </message>
    <message>
        <source>时间 (秒)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>采样周期…</source>
        <translation>Sample period…</translation>
    </message>
    <message>
        <source>采样周期</source>
        <translation>Sample period</translation>
    </message>
    <message>
        <source>两个样本之间的时间（如 0.001、1 ms）或采样率（如 1000 Hz）；留空则不设：</source>
        <translation>Time between two samples (such as 0.001 or 1 ms) or the sample rate (such as 1000 Hz); leave empty for none:</translation>
    </message>
</context>
<context>
    <name>tl::TriggerPanel</name>
    <message>
        <source>Trigger</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>Trigger on</source>
        <translation>Trigger on</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Rising</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Falling</translation>
    </message>
    <message>
        <source>Either</source>
        <translation>Either</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>Re-arm</source>
        <translation>Re-arm</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>Edge</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>Hysteresis</translation>
    </message>
    <message>
        <source>Pre-trigger</source>
        <translation>Pre-trigger</translation>
    </message>
    <message>
        <source>Window (samples)</source>
        <translation>Window (samples)</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>State</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Pinned windows</source>
        <translation>Pinned windows</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>Save…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>= %1 s</source>
        <translation>= %1 s</translation>
    </message>
    <message>
        <source>off</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Window %1</source>
        <translation>Window %1</translation>
    </message>
    <message>
        <source>free-running</source>
        <translation>free-running</translation>
    </message>
    <message>
        <source>trigger at %1 s (point %2)</source>
        <translation>trigger at %1 s (point %2)</translation>
    </message>
    <message>
        <source>trigger at point %1</source>
        <translation>trigger at point %1</translation>
    </message>
    <message>
        <source>armed</source>
        <translation>armed</translation>
    </message>
    <message>
        <source>triggered</source>
        <translation>triggered</translation>
    </message>
    <message>
        <source>held</source>
        <translation>held</translation>
    </message>
</context>
<context>
    <name>tl::UdpLink</name>
    <message>
        <source>不是 IP 地址：%1</source>
        <translation>Not an IP address: %1</translation>
    </message>
    <message>
        <source>无法监听 UDP %1：%2</source>
        <translation>Cannot listen on UDP %1: %2</translation>
    </message>
    <message>
        <source>%1：%2
接收：%3 个数据报，%4 字节</source>
        <translation>%1: %2
Received: %3 datagrams, %4 bytes</translation>
    </message>
    <message>
        <source>正在监听</source>
        <translation>listening</translation>
    </message>
    <message>
        <source>未打开</source>
        <translation>not open</translation>
    </message>
</context>
<context>
    <name>tl::Uninstaller</name>
    <message>
        <source>Tracelynx 的配置信息已清除。</source>
        <translation>The Tracelynx settings have been deleted.</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
    <message>
        <source>程序由软件包 %1 安装，请用软件包管理器卸载：</source>
        <translation>The program was installed by the package %1; remove it with the package manager:</translation>
    </message>
    <message>
        <source>位于系统目录中</source>
        <translation> is in a system folder</translation>
    </message>
    <message>
        <source>不属于当前用户</source>
        <translation> does not belong to you</translation>
    </message>
    <message>
        <source>当前用户无权删除</source>
        <translation> cannot be deleted by you</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation> is not a plain file</translation>
    </message>
    <message>
        <source>程序文件%1，未被删除：</source>
        <translation>The program file%1 and was not deleted:</translation>
    </message>
    <message>
        <source>请手动删除该文件（必要时以管理员身份）。</source>
        <translation>Please delete it by hand (as administrator if needed).</translation>
    </message>
</context>
<context>
    <name>tl::UserGuideWindow</name>
    <message>
        <source>使用指南</source>
        <translation>User guide</translation>
    </message>
</context>
<context>
    <name>tl::VerticalAxisControl</name>
    <message>
        <source>纵轴显示模式</source>
        <translation>Vertical axis mode</translation>
    </message>
    <message>
        <source>自动量程(递增)</source>
        <translation>Automatic range (upwards)</translation>
    </message>
    <message>
        <source>自动量程(递减)</source>
        <translation>Automatic range (downwards)</translation>
    </message>
    <message>
        <source>手动设置量程</source>
        <translation>Manual range</translation>
    </message>
</context>
<context>
    <name>tl::WindowCommands</name>
    <message>
        <source>全屏显示</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>退出全屏</source>
        <translation>Leave full screen</translation>
    </message>
</context>
<context>
    <name>tl::XyWindow</name>
    <message>
        <source>XY</source>
        <translation>XY</translation>
    </message>
    <message>
        <source>Last </source>
        <translation>Last </translation>
    </message>
    <message>
        <source> points</source>
        <translation> points</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>Autoscale</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>X min</source>
        <translation>X min</translation>
    </message>
    <message>
        <source>X max</source>
        <translation>X max</translation>
    </message>
    <message>
        <source>Y min</source>
        <translation>Y min</translation>
    </message>
    <message>
        <source>Y max</source>
        <translation>Y max</translation>
    </message>
</context>
<context>
    <name>tl::device::DeviceControls</name>
    <message>
        <source>没有打开的连接。</source>
        <translation>No link is open.</translation>
    </message>
    <message>
        <source>这个连接不接受发送。</source>
        <translation>This link does not take writes.</translation>
    </message>
    <message>
        <source>发送队列已满，这次没有发出。</source>
        <translation>Too much is waiting to be sent: this was not sent.</translation>
    </message>
</context>
<context>
    <name>tl::device::SendPanel</name>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>重复发送，间隔</source>
        <translation>Repeat every</translation>
    </message>
    <message>
        <source>要发送的内容</source>
        <translation>Text to send</translation>
    </message>
    <message>
        <source>发送格式</source>
        <translation>Send as</translation>
    </message>
    <message>
        <source>行尾</source>
        <translation>Line end</translation>
    </message>
    <message>
        <source>重复间隔</source>
        <translation>Repeat interval</translation>
    </message>
    <message>
        <source>要发送的文本或十六进制字节</source>
        <translation>Text or hex bytes to send</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>无行尾</source>
        <translation>No line end</translation>
    </message>
    <message>
        <source>第 %1 个字符处不是十六进制字节</source>
        <translation>No hex byte at character %1</translation>
    </message>
</context>
<context>
    <name>tl::device::VariablesPanel</name>
    <message>
        <source>变量</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>设备还没有描述任何变量。</source>
        <translation>The device has described no variables yet.</translation>
    </message>
    <message>
        <source>设备不认识这个变量。</source>
        <translation>The device does not know this variable.</translation>
    </message>
    <message>
        <source>%1（设备中的值）</source>
        <translation>%1 held by the device</translation>
    </message>
    <message>
        <source>不是一个数。</source>
        <translation>Not a number.</translation>
    </message>
    <message>
        <source>%1 ms 内没有应答。</source>
        <translation>No acknowledgement within %1 ms.</translation>
    </message>
</context>
</TS>
