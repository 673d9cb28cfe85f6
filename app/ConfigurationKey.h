#pragma once

#include <QLatin1String>
#include <QString>

/// The configuration key that holds every setting of tracelynx, and the names of its values.
namespace tl::config {

inline constexpr QLatin1String kParentKey{"\\{BDED78D7-F6DA-6067-1973-1D9C76A2F2BC}"};
inline constexpr QLatin1String kKey{"\\{BDED78D7-F6DA-6067-1973-1D9C76A2F2BC}\\{1EB6E5DE-4129-4F5C-DF26-30F579842184}"};

inline constexpr QLatin1String kPortNumber{"7C681356-6064-2C29-B624-94134D591036"};     //!< integer n of "COMn"
inline constexpr QLatin1String kBaudIndex{"4673F88E-2FA2-ECF9-A45B-9BA9A319832F"};      //!< integer
inline constexpr QLatin1String kLaunchCount{"D3635DD6-74B6-A042-F8FB-AF8226A46CC0"};    //!< 8-byte double
inline constexpr QLatin1String kReserved{"76E8F4FD-59F6-64AF-3011-99DC6F2626C2"};       //!< integer, kept as read
inline constexpr QLatin1String kHorizontalMode{"44F470EE-F190-C6C3-2369-7A97B3E4986E"}; //!< 0, 1 or 2
inline constexpr QLatin1String kPointsPerPage{"AD3E801E-BBF5-5E95-8A03-083CD1A112FB"};  //!< integer
inline constexpr QLatin1String kChannelMask{"D7AC265A-A874-0C7A-29FC-18898A6BBF25"};    //!< bit i-1 = channel i
/// Full name of the remembered port, for ports that are not called "COMn".
inline constexpr QLatin1String kPortName{"PortName"};
/// Key of the input format chosen in the port controls ("frames", ...), from the formats list.
inline constexpr QLatin1String kInputFormat{"InputFormat"};
/// 1 while the chart menu's "暂停时继续接收" is checked.
inline constexpr QLatin1String kKeepReceiving{"KeepReceivingWhilePaused"};
/// Addresses behind the status bar's two link labels; read when present, never written.
inline constexpr QLatin1String kShopAddress{"ShopAddress"};
inline constexpr QLatin1String kMakerAddress{"MakerAddress"};
/// Addresses of the online resources window; read when present, never written.
inline constexpr QLatin1String kMessageBoardAddress{"MessageBoardAddress"};
inline constexpr QLatin1String kResourceCloudAddress{"ResourceCloudAddress"};
inline constexpr QLatin1String kWebShopAddress{"WebShopAddress"};
inline constexpr QLatin1String kForumAddress{"ForumAddress"};
inline constexpr QLatin1String kResourceListAddress{"ResourceListAddress"};

/// "CH1-Title" ... "CH10-Title": string titles of the independent channel view.
inline QString channelTitle(int channel) {
    return QStringLiteral("CH%1-Title").arg(channel);
}

} // namespace tl::config
