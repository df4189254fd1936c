/*
 * Names each location once as a BoardPath constant, so that callers share one spelling of it. The
 * values are constant-initialised, before any constructor of a global object runs, so such
 * constructors can already use them. Those given here are inline, one object for all the sources
 * that include the header; the extern ones get their value in a single source. Folders appear with
 * a trailing slash, without it, or in both forms as separate constants: a file name can be
 * appended directly only to the first form.
 */
#pragma once

#include "platform/RootFolder.h"

// Every device node, folder and file the system uses, as written on the
// board. Each resolves under the root folder when turned into text. The
// update files and the USB key's settings folders, declared extern, carry the
// edition's name: core/Paths.cpp gives them per edition.
inline constexpr BoardPath PATH_APERTURE_CHIUSURE{"/home/root/apertureChiusure.txt"};
inline constexpr BoardPath PATH_HOSTAPD_CONF{"/etc/hostapd.conf"};
inline constexpr BoardPath PATH_BLUETOOTH_CONFIG{"/home/root/bluetooth.config"};
// Lies in the folder PATH_CONNMAN_DIR names, as the next one does; each path is spelled in full,
// so moving the folder means changing all three.
inline constexpr BoardPath PATH_CONNMAN_SETTINGS{"/var/lib/connman/settings"};
inline constexpr BoardPath PATH_CONNMAN_WIFI_CONFIG{"/var/lib/connman/wifi.config"};
inline constexpr BoardPath PATH_SD_MOUNT{"/media/sd1/"};
// Same text as PATH_DATI_DIR2: a change to one must be made to the other, or their users part
// ways.
inline constexpr BoardPath PATH_DATI_DIR{"/home/root/dati/"};
inline constexpr BoardPath PATH_DATI_DIR2{"/home/root/dati/"};
// The ttymxc ports are the i.MX processor's own UARTs, numbered from zero.
inline constexpr BoardPath PATH_SERIAL2{"/dev/ttymxc1"};
inline constexpr BoardPath PATH_DEBUG_LOG{"/home/root/debug.txt"};
inline constexpr BoardPath PATH_LIBRERIA{"/home/root/libreria.txt"};
// The same file name is expected on the USB key (PATH_USB_TRANSLATION); a new name has to be given
// in both places.
inline constexpr BoardPath PATH_TRANSLATION{"/home/root/Tevrano_06_en.qm"};
inline constexpr BoardPath PATH_CIRCUITI_ORIGINALI{"/home/root/circuitiOriginali.txt"};
inline constexpr BoardPath PATH_CIRCUITI{"/home/root/circuiti.txt"};
inline constexpr BoardPath PATH_SETTINGS_DIR{"/home/root/settings/"};
inline constexpr BoardPath PATH_PROGRAM_NEW{"/home/root/Tevrano_new"};
inline constexpr BoardPath PATH_GPS_SERIAL{"/dev/ttymxc2"};
inline constexpr BoardPath PATH_SD_DEVICE{"/dev/mmcblk2p3"};
// A sysfs attribute: it reads as the text 0 or 1, and exists only once the pin has been exported.
inline constexpr BoardPath PATH_GPIO6_VALUE{"/sys/class/gpio/gpio6/value"};
inline constexpr BoardPath PATH_GPIO8_VALUE{"/sys/class/gpio/gpio8/value"};
// A constexpr at namespace scope has internal linkage unless it was declared extern before. The
// source that defines these must therefore keep including this header, or other sources would not
// link to them.
extern const BoardPath PATH_USB_FIRMWARE;
extern const BoardPath PATH_USB_PROGRAM;
inline constexpr BoardPath PATH_USR_BIN{"/usr/bin/"};
inline constexpr BoardPath PATH_PLAY_FLIP{"/usr/bin/play_flip"};
inline constexpr BoardPath PATH_PLAY{"/usr/bin/play"};
inline constexpr BoardPath PATH_RESTART_BT{"/home/root/restartBt.sh"};
inline constexpr BoardPath PATH_DYNAMIC_MAP{"/home/root/dynamicMap.kds"};
inline constexpr BoardPath PATH_USB_SENSOR{"/media/usbkey/sensor.sen"};
inline constexpr BoardPath PATH_USB_DYNAMIC_MAP{"/media/usbkey/dynamicMap.kds"};
// The first partition of the first disk the kernel names sd: a second disk would get another
// letter.
inline constexpr BoardPath PATH_USB_DEVICE{"/dev/sda1"};
// The key's copy ends in .lib while the board's PATH_LIBRERIA ends in .txt, so a copy between them
// has to change the name.
inline constexpr BoardPath PATH_USB_LIBRERIA{"/media/usbkey/libreria.lib"};
inline constexpr BoardPath PATH_USB_TRANSLATION{"/media/usbkey/Tevrano_06_en.qm"};
inline constexpr BoardPath PATH_SD_BACKUP{"/media/sd1/Backup"};
inline constexpr BoardPath PATH_SD_BACKUP_CIRCUITI{"/media/sd1/Backup/circuiti.txt"};
inline constexpr BoardPath PATH_SD_VIDEO_DIR{"/media/sd1/VIDEO/"};
inline constexpr BoardPath PATH_USB_MOUNT_MARKER{"/media/usbkey/verificaMontaggioChiavetta.abc"};
inline constexpr BoardPath PATH_DUAL_MARKER{"/home/root/dualSolo.abc"};
inline constexpr BoardPath PATH_USB_MOUNT{"/media/usbkey/"};
// Ends with a slash. It differs from PATH_USB_SETTINGS_DIR2 in the Vandrel edition alone; in the
// others both name one folder.
extern const BoardPath PATH_USB_SETTINGS_DIR;
extern const BoardPath PATH_USB_SETTINGS_DIR2;
inline constexpr BoardPath PATH_USB_CIRCUITI_INOUT{"/media/usbkey/circuitiInOut.ccr"};
inline constexpr BoardPath PATH_USB_CIRCUITI_KASPEN{"/media/usbkey/KelvraForKaspen.cir"};
inline constexpr BoardPath PATH_USB_VIDEO{"/media/usbkey/Video"};
inline constexpr BoardPath PATH_USB_DATI{"/media/usbkey/Dati"};
// Unlike its neighbours this is fixed for every edition; in Vandrel it is PATH_USB_SETTINGS_DIR
// without the final slash.
inline constexpr BoardPath PATH_USB_NEW_SETTINGS{"/media/usbkey/Vandrel_New_Settings"};
// The folder of PATH_USB_SETTINGS_DIR2 without its final slash, in each edition.
extern const BoardPath PATH_USB_SETTINGS;
inline constexpr BoardPath PATH_USB_VIDEO_DIR{"/media/usbkey/Video/"};
inline constexpr BoardPath PATH_USB_DATI_DIR{"/media/usbkey/Dati/"};
// The PC application's USB serial cable.
inline constexpr BoardPath PATH_USB_CABLE{"/dev/ttyUSB0"};

// Kept with the others although nothing reads them.
inline constexpr BoardPath PATH_INPUT_EVENT{"/dev/input/event2"};
inline constexpr BoardPath PATH_GPIO080{"/dev/gpio080"};
inline constexpr BoardPath PATH_GPIO075{"/dev/gpio075"};
inline constexpr BoardPath PATH_GPIO073{"/dev/gpio073"};
inline constexpr BoardPath PATH_CONNMAN_DIR{"/var/lib/connman"};
inline constexpr BoardPath PATH_SD_DATI{"/media/sd1/dati"};
inline constexpr BoardPath PATH_RUN_SH{"/home/root/run.sh"};
inline constexpr BoardPath PATH_START_WIFI{"/home/root/startWifi.sh"};
inline constexpr BoardPath PATH_RESTART_WIFI{"/home/root/restartWifi.sh"};
inline constexpr BoardPath PATH_SD_VIDEO{"/media/sd1/VIDEO"};
inline constexpr BoardPath PATH_USB_CIRCUITI{"/media/usbkey/circuiti.txt"};
inline constexpr BoardPath PATH_USB_CIRCUITI2{"/media/usbkey/circuiti.txt"};
