<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>Air_Show</name>
    <message>
        <source>航向角:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>俯仰角:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>横滚角:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAbout_Form</name>
    <message>
        <source>...关于...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>软件版本： v3.5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口虚拟示波器</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>启动次数： </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TAir_Form</name>
    <message>
        <source>地平仪</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TChart_Alone_Form</name>
    <message>
        <source>通道独立显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停各通道更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停直方图更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道标题设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空图表</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TData_In_Form</name>
    <message>
        <source>待载入通道数据浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据总列数：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放模式载入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;请谨慎选择此项&lt;/b&gt;&lt;br&gt;当载入点数大于600点时将强制&lt;br&gt;切换为固定点距模式。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 点/秒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放模式每秒载入的点数</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>回放速度：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定载入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TData_Info_Form</name>
    <message>
        <source>数据来源：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDel_Me_Form</name>
    <message>
        <source>  此操作将从本机中彻底删除 Quillmarsh
并清除其在使用过程中而产生的配置信息！
                            确定删除？</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>我确定要删除  Quillmarsh ！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>卸载 Tracelynx</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source> R：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> FPS：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 暂停丢弃：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 端口已断开，等待设备重新连接…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> X：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Y：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TManual_Set_Display_Range_Form</name>
    <message>
        <source>最大范围值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小范围值：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此值必须大于最小范围值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>此值必须小于最大范围值</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>颠倒</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TMy_Showmessage_Form</name>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TRes_Updata_Form</name>
    <message>
        <source>Orbvex  最新资源浏览</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>检查更新资源</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开选中资源下载页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源云</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>留言板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>贴吧</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbvex淘宝</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orbvex主页</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源说明   (...双击浏览...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>版本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>更新时间</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>大小(MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源更新成功...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>资源更新失败...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取最新资源成功...   共计：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>条...     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前版本: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> , 最新版本: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--&gt; 单击隐藏 &lt;--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--&gt; 单击显示 &lt;--</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TSet_Sub_Chart_Labels_Form</name>
    <message>
        <source>通道标题设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH%1：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- 恢复默认标题 -</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TView_3D_Form</name>
    <message>
        <source>3D 立方体</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>T_3D_Chart_Form</name>
    <message>
        <source>3D图表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>坐标重置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>线条开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>描点开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>网格开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>量值开关</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::CaptionBar</name>
    <message>
        <source>系统菜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>菜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主菜单</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>—</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✕</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::Capture</name>
    <message>
        <source>数据缺口：%1 处</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ChannelBarChart</name>
    <message>
        <source>各通道数据直方图      (双击图表隐藏/显示标签)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ConsoleControl</name>
    <message>
        <source>控制台</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ConsolePane</name>
    <message>
        <source>未找到</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>控制台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找下一个</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>复制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查找</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>收到的文本行</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::DataFilesControl</name>
    <message>
        <source>没有数据可以保存！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据保存完毕！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据保存失败！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本文件(.txt) (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本表格(.csv) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BMP图片(.bmp) (*.bmp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPG图片(.jpg) (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG图片(.png) (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDF5数据(.h5) (*.h5 *.hdf5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>按列文本表格(.csv) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存通道数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据已保存在：%1 目录下</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>图像已保存在：%1 目录下</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::DeviceLinkControl</name>
    <message>
        <source>发送面板</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备变量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备：%1 个通道已命名，%2 个变量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，采样周期 %1 s（%2 µs）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::FileReason</name>
    <message>
        <source>the first line does not begin with &quot;index&quot;</source>
        <translation>第一行不以 &quot;index&quot; 开头。</translation>
    </message>
    <message>
        <source>the header names no channel</source>
        <translation>标题行没有列出任何通道。</translation>
    </message>
    <message>
        <source>not an HDF5 file</source>
        <translation>不是 HDF5 文件。</translation>
    </message>
    <message>
        <source>no dataset CH1 .. CH10</source>
        <translation>没有 CH1 … CH10 数据集。</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>无法打开 %1。</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>range outside %1</source>
        <translation>超出 %1 的范围。</translation>
    </message>
    <message>
        <source>needs about %1 MB of memory, %2 MB available</source>
        <translation>约需 %1 MB 内存，现可用 %2 MB。</translation>
    </message>
</context>
<context>
    <name>tl::FourierWindow</name>
    <message>
        <source>Spectrum</source>
        <translation>频谱</translation>
    </message>
    <message>
        <source>Last N points</source>
        <translation>最近 N 点</translation>
    </message>
    <message>
        <source>Shown window</source>
        <translation>显示窗口</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>线性</translation>
    </message>
    <message>
        <source>Averages </source>
        <translation>平均次数 </translation>
    </message>
    <message>
        <source>Peak readout</source>
        <translation>峰值读数</translation>
    </message>
    <message>
        <source>Frequency (Hz)</source>
        <translation>频率 (Hz)</translation>
    </message>
    <message>
        <source>Frequency (bins)</source>
        <translation>频率 (频点)</translation>
    </message>
    <message>
        <source>Amplitude (dB)</source>
        <translation>幅值 (dB)</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>幅值</translation>
    </message>
</context>
<context>
    <name>tl::HorizontalAxisControl</name>
    <message>
        <source>横轴显示模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动点距(缩进)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固定点距(平移)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固定点距(刷新)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1点</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设定每页点数</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::LinkAddress</name>
    <message>
        <source>请输入地址。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口号必须是 1 到 65535 之间的数字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少主机名或 IP 地址。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主机名中有不允许的字符。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPv6 地址需写在方括号中，例如 [::1]:5000。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址须以 mqtt:// 或 mqtts:// 开头。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缺少主题，例如 mqtt://127.0.0.1:1883/lab/#。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主题中的 + 和 # 必须单独占一级，# 只能在最后一级。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发布前缀中不能有 + 或 #。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户名或密码中的 % 编码无效。</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧长度：尚无</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帧长度：%1 字节（%2 通道）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 波特最高帧率：%2 帧/秒（帧间静默 1 ms：%3 帧/秒）</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::LoadControl</name>
    <message>
        <source>载入失败！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本表格(*.csv) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDF5数据(*.h5) (*.h5 *.hdf5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>打开数据文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件大于 %1 MB。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法读取 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不能载入空文件！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件格式错误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文件是空的。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 1 行之后没有通道数据行。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 12 行：最多 10 个通道（标题行之后 10 行），此文件有 %1 行。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入数据错误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未载入任何数据！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 的第 1 个数据不是数字。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据载入完毕！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道 %1 的第 %2 个数据不是数字，载入停在此处。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::MainMenus</name>
    <message>
        <source>语言</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>扩展功能</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D立方体</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地平仪</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D图表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>通道独立</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>查看快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用指南</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全屏</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>最小化</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>卸载</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>横轴坐标测量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>纵轴坐标测量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十字定标</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>放大镜</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据信息查看</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    清空图表</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏数码管</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停时继续接收</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏网格线</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>全屏显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>        退出</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::MainStatusBar</name>
    <message>
        <source>终止载入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停更新</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    官方淘宝店铺</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 端口未开启 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 选择波特率：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 选择端口号：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> R：0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> R：00000000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> FPS：0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> FPS：00000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 暂停丢弃：0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 暂停丢弃：0000000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> X：0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> X：-0000.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Y：0.0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Y：-0000.00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 窗口置顶</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>地址</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据格式</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::MeasurementTools</name>
    <message>
        <source>：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::MqttClient</name>
    <message>
        <source>无法创建 MQTT 客户端</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::MqttLink</name>
    <message>
        <source>与代理服务器的连接已断开</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法连接 MQTT 代理服务器 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 代理服务器 %1 无应答</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 代理服务器 %1 在应答前断开了连接（TLS 证书不受信任或协议不符？）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 代理服务器 %1 拒绝连接：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接中断，正在重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2
接收：%3 条消息，%4 字节
重连：%5 次</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::MqttPublisher</name>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 发布 %1：%2
已发布：%3 个样本，未发布：%4 个样本</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::NetworkLinks</name>
    <message>
        <source>TCP 客户端</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主机:端口，例如 192.168.1.50:5000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UDP 监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[地址:]端口，例如 5000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 订阅</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mqtt://主机:端口/主题，例如 mqtt://127.0.0.1/lab/#</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::PortControls</name>
    <message>
        <source>打开端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>关闭端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 已连接 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 端口已开启</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 端口未开启</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::PortList</name>
    <message>
        <source>无可用端口!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::PublishControl</name>
    <message>
        <source>发布到 MQTT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 发布设置…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MQTT 发布</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::PublishSettingsDialog</name>
    <message>
        <source>MQTT 发布设置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mqtt://主机:端口 或 mqtts://主机:端口</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>留空则自动生成</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>代理服务器：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主题前缀：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>客户端 ID：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>用户名：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>密码：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::RawRecordingControl</name>
    <message>
        <source>记录原始数据</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据记录失败：无法创建文件夹 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据记录失败：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>原始数据已记录：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ReconnectControl</name>
    <message>
        <source>自动重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动重连：%1 次</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>，正在等待设备</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ScopeAnalysis</name>
    <message>
        <source> Trigger: off</source>
        <translation> 触发：关</translation>
    </message>
    <message>
        <source> Trigger: triggered </source>
        <translation> 触发：已触发 </translation>
    </message>
    <message>
        <source>Trigger…</source>
        <translation>触发…</translation>
    </message>
    <message>
        <source>Spectrum…</source>
        <translation>频谱…</translation>
    </message>
    <message>
        <source>XY…</source>
        <translation>XY…</translation>
    </message>
    <message>
        <source> Trigger: %1</source>
        <translation> 触发：%1</translation>
    </message>
</context>
<context>
    <name>tl::SerialErrorText</name>
    <message>
        <source>端口打开错误！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前用户无权访问该端口（请将用户加入 %1 组）。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该端口正被其他程序占用。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>端口连接已断开，端口已关闭。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>该端口不允许写入，已以只读方式打开：照常接收，不能发送。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ShortcutKeys</name>
    <message>
        <source>            屏蔽所有快捷键</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出                        Alt+F4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::ShortcutTable</name>
    <message>
        <source>全屏显示                   Alt+Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助与支持                F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>开启\关闭所有通道   F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏\显示数码管       F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>隐藏\显示网格线       F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空图表                    F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速保存数据            F11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>快速截图                    F12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>暂停\开启更新          Alt+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据信息查看           Alt+D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动点距(缩进)        Alt+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固定间距(平移)        Alt+W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固定点距(刷新)        Alt+E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>纵坐标测量              Alt+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>横坐标测量              Alt+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十字定标                  Alt+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数据另存为              Alt+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>载入数据                  Alt+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>放大                          =</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>缩小                          -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>撤销缩放                  BkSp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>窗口置顶                  Alt+T</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::SingleInstanceGuard</name>
    <message>
        <source>Tracelynx 已经在运行，无需重复启动。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::StartupSettings</name>
    <message>
        <source>Tracelynx 因无法建立必要的配置信息而无法正常启动！</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请尝试以管理员身份运行Tracelynx</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::TcpLink</name>
    <message>
        <source>连接超时</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接失败</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法连接 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>已连接</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接中断，正在重连</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2
接收：%3 字节，%4 块
重连：%5 次</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::TimeAxisControl</name>
    <message>
        <source>样本序号</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>时间 (秒)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样周期…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>采样周期</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>两个样本之间的时间（如 0.001、1 ms）或采样率（如 1000 Hz）；留空则不设：</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::TriggerPanel</name>
    <message>
        <source>Trigger</source>
        <translation>触发</translation>
    </message>
    <message>
        <source>Trigger on</source>
        <translation>开启触发</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>上升沿</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>下降沿</translation>
    </message>
    <message>
        <source>Either</source>
        <translation>双沿</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>单次</translation>
    </message>
    <message>
        <source>Re-arm</source>
        <translation>重新准备</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>触发源</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>边沿</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>电平</translation>
    </message>
    <message>
        <source>Hysteresis</source>
        <translation>迟滞</translation>
    </message>
    <message>
        <source>Pre-trigger</source>
        <translation>预触发</translation>
    </message>
    <message>
        <source>Window (samples)</source>
        <translation>窗口 (点数)</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Pinned windows</source>
        <translation>保留的窗口</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>保留</translation>
    </message>
    <message>
        <source>View</source>
        <translation>查看</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>保存…</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>= %1 s</source>
        <translation>= %1 秒</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Window %1</source>
        <translation>窗口 %1</translation>
    </message>
    <message>
        <source>free-running</source>
        <translation>自由运行</translation>
    </message>
    <message>
        <source>trigger at %1 s (point %2)</source>
        <translation>触发于 %1 秒 (第 %2 点)</translation>
    </message>
    <message>
        <source>trigger at point %1</source>
        <translation>触发于第 %1 点</translation>
    </message>
    <message>
        <source>armed</source>
        <translation>等待</translation>
    </message>
    <message>
        <source>triggered</source>
        <translation>已触发</translation>
    </message>
    <message>
        <source>held</source>
        <translation>已保持</translation>
    </message>
</context>
<context>
    <name>tl::UdpLink</name>
    <message>
        <source>不是 IP 地址：%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法监听 UDP %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1：%2
接收：%3 个数据报，%4 字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>正在监听</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未打开</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::Uninstaller</name>
    <message>
        <source>Tracelynx 的配置信息已清除。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序由软件包 %1 安装，请用软件包管理器卸载：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>位于系统目录中</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不属于当前用户</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>当前用户无权删除</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>程序文件%1，未被删除：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>请手动删除该文件（必要时以管理员身份）。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::UserGuideWindow</name>
    <message>
        <source>使用指南</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::VerticalAxisControl</name>
    <message>
        <source>纵轴显示模式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动量程(递增)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>自动量程(递减)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>手动设置量程</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::WindowCommands</name>
    <message>
        <source>全屏显示</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>退出全屏</source>
        <translation type="unfinished"></translation>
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
        <translation>最近 </translation>
    </message>
    <message>
        <source> points</source>
        <translation> 点</translation>
    </message>
    <message>
        <source>Autoscale</source>
        <translation>自动量程</translation>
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
        <translation>X 最小</translation>
    </message>
    <message>
        <source>X max</source>
        <translation>X 最大</translation>
    </message>
    <message>
        <source>Y min</source>
        <translation>Y 最小</translation>
    </message>
    <message>
        <source>Y max</source>
        <translation>Y 最大</translation>
    </message>
</context>
<context>
    <name>tl::device::DeviceControls</name>
    <message>
        <source>没有打开的连接。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>这个连接不接受发送。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送队列已满，这次没有发出。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::device::SendPanel</name>
    <message>
        <source>发送</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重复发送，间隔</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要发送的文本或十六进制字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>文本</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>十六进制</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>无行尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>第 %1 个字符处不是十六进制字节</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>要发送的内容</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>发送格式</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>行尾</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>重复间隔</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tl::device::VariablesPanel</name>
    <message>
        <source>变量</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备还没有描述任何变量。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>设备不认识这个变量。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1（设备中的值）</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>不是一个数。</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ms 内没有应答。</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
