#include "core/Paths.h"

#include "core/Edition.h"

// Each edition's update images: a key with another edition's images offers
// no update. The data logger takes new settings from one folder of the key
// and leaves its current ones in another.
#if defined(KELVRA_EDITION_VANDREL)
constexpr BoardPath PATH_USB_FIRMWARE{"/media/usbkey/firmwareVandrel.hex"};
constexpr BoardPath PATH_USB_PROGRAM{"/media/usbkey/Vandrel"};
constexpr BoardPath PATH_USB_SETTINGS_DIR{"/media/usbkey/Vandrel_New_Settings/"};
constexpr BoardPath PATH_USB_SETTINGS_DIR2{"/media/usbkey/Vandrel_Current_Settings/"};
constexpr BoardPath PATH_USB_SETTINGS{"/media/usbkey/Vandrel_Current_Settings"};
#else
#if defined(KELVRA_EDITION_GORVEL)
constexpr BoardPath PATH_USB_FIRMWARE{"/media/usbkey/firmwareGorvel.hex"};
constexpr BoardPath PATH_USB_PROGRAM{"/media/usbkey/KelvraGorvel"};
#else
constexpr BoardPath PATH_USB_FIRMWARE{"/media/usbkey/firmwareBrask.hex"};
constexpr BoardPath PATH_USB_PROGRAM{"/media/usbkey/KelvraBrask"};
#endif
constexpr BoardPath PATH_USB_SETTINGS_DIR{"/media/usbkey/KelvraSettings/"};
constexpr BoardPath PATH_USB_SETTINGS_DIR2{"/media/usbkey/KelvraSettings/"};
constexpr BoardPath PATH_USB_SETTINGS{"/media/usbkey/KelvraSettings"};
#endif
