#include "core/Paths.h"

#include "core/Edition.h"

// A key with another edition's images offers no update.
const BoardPath PATH_USB_FIRMWARE{Edition::bluetoothOnly ? "/media/usbkey/firmwareGorvel.hex"
                                                         : "/media/usbkey/firmwareBrask.hex"};
const BoardPath PATH_USB_PROGRAM{Edition::bluetoothOnly ? "/media/usbkey/KelvraGorvel"
                                                        : "/media/usbkey/KelvraBrask"};
