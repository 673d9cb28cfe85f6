<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
<context>
    <name>Air_Show</name>
    <message>
        <source>航向角:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>俯仰角:</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>横滚角:</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TAbout_Form</name>
    <message>
        <source>...关于...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>软件版本： v3.5</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>串口虚拟示波器</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>启动次数： </source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TAir_Form</name>
    <message>
        <source>地平仪</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TChart_Alone_Form</name>
    <message>
        <source>通道独立显示</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>暂停更新</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>暂停各通道更新</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>暂停直方图更新</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>通道标题设置</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>清空图表</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TData_Info_Form</name>
    <message>
        <source>数据来源：</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TDel_Me_Form</name>
    <message>
        <source>  此操作将从本机中彻底删除 Quillmarsh
并清除其在使用过程中而产生的配置信息！
                            确定删除？</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>我确定要删除  Quillmarsh ！</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>卸载 Tracelynx</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TManual_Set_Display_Range_Form</name>
    <message>
        <source>最大范围值：</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>最小范围值：</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>此值必须大于最小范围值</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>此值必须小于最大范围值</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>颠倒</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TMy_Showmessage_Form</name>
    <message>
        <source>确定</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TRes_Updata_Form</name>
    <message>
        <source>Orbvex  最新资源浏览</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>检查更新资源</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>打开选中资源下载页</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>资源云</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>刷新</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>留言板</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>贴吧</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Orbvex淘宝</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>Orbvex主页</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>资源说明   (...双击浏览...)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>版本</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>更新时间</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>大小(MB)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>资源更新成功...</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>资源更新失败...</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TSet_Sub_Chart_Labels_Form</name>
    <message>
        <source>通道标题设置</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>CH%1：</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>- 恢复默认标题 -</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>TView_3D_Form</name>
    <message>
        <source>3D 立方体</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>T_3D_Chart_Form</name>
    <message>
        <source>3D图表</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>坐标重置</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>线条开关</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>描点开关</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>网格开关</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>量值开关</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>清空</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::CaptionBar</name>
    <message>
        <source>系统菜单</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>菜单</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>主菜单</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>—</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>最小化</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>✕</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::ChannelBarChart</name>
    <message>
        <source>各通道数据直方图      (双击图表隐藏/显示标签)</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::HorizontalAxisControl</name>
    <message>
        <source>横轴显示模式</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>自动点距(缩进)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>固定点距(平移)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>固定点距(刷新)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1点</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>设定每页点数</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::MainMenus</name>
    <message>
        <source>语言</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>保存数据</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>载入数据</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>扩展功能</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3D立方体</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>地平仪</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>3D图表</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>通道独立</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>查看快捷键</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>使用指南</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>退出</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>全屏</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>最小化</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>关于</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>卸载</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>横轴坐标测量</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>纵轴坐标测量</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>十字定标</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>放大镜</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>数据信息查看</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>暂停更新</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>    清空图表</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>隐藏数码管</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>暂停时继续接收</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>隐藏网格线</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>全屏显示</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>        退出</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::PortList</name>
    <message>
        <source>无可用端口!</source>
        <translation type="unfinished" />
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
    <name>tl::SerialErrorText</name>
    <message>
        <source>端口打开错误！</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>当前用户无权访问该端口（请将用户加入 %1 组）。</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>该端口正被其他程序占用。</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>端口连接已断开，端口已关闭。</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::ShortcutKeys</name>
    <message>
        <source>            屏蔽所有快捷键</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>退出                        Alt+F4</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::ShortcutTable</name>
    <message>
        <source>全屏显示                   Alt+Enter</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>帮助与支持                F1</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>开启\关闭所有通道   F2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>隐藏\显示数码管       F3</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>隐藏\显示网格线       F4</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>清空图表                    F5</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>快速保存数据            F11</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>快速截图                    F12</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>暂停\开启更新          Alt+P</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>数据信息查看           Alt+D</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>自动点距(缩进)        Alt+Q</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>固定间距(平移)        Alt+W</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>固定点距(刷新)        Alt+E</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>纵坐标测量              Alt+Z</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>横坐标测量              Alt+X</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>十字定标                  Alt+C</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>数据另存为              Alt+S</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>载入数据                  Alt+O</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>放大                          =</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>缩小                          -</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>撤销缩放                  BkSp</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>窗口置顶                  Alt+T</source>
        <translation type="unfinished" />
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
</context>
<context>
    <name>tl::Uninstaller</name>
    <message>
        <source>Tracelynx 的配置信息已清除。</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>程序由软件包 %1 安装，请用软件包管理器卸载：</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>位于系统目录中</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>不属于当前用户</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>当前用户无权删除</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>不是普通文件</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>程序文件%1，未被删除：</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>请手动删除该文件（必要时以管理员身份）。</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::UserGuideWindow</name>
    <message>
        <source>使用指南</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::VerticalAxisControl</name>
    <message>
        <source>纵轴显示模式</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>自动量程(递增)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>自动量程(递减)</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>手动设置量程</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::WindowCommands</name>
    <message>
        <source>全屏显示</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>退出全屏</source>
        <translation type="unfinished" />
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
        <translation type="unfinished" />
    </message>
    <message>
        <source>这个连接不接受发送。</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::device::SendPanel</name>
    <message>
        <source>发送</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>重复发送，间隔</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>要发送的文本或十六进制字节</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>文本</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>十六进制</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>无行尾</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>第 %1 个字符处不是十六进制字节</source>
        <translation type="unfinished" />
    </message>
</context>
<context>
    <name>tl::device::VariablesPanel</name>
    <message>
        <source>变量</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>设备还没有描述任何变量。</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>设备不认识这个变量。</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1（设备中的值）</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>不是一个数。</source>
        <translation type="unfinished" />
    </message>
    <message>
        <source>%1 ms 内没有应答。</source>
        <translation type="unfinished" />
    </message>
</context>
</TS>