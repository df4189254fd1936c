#include "core/Paths.h"

#include "core/Edition.h"

#if defined(KELVRA_EDITION_VANDREL)
// The data logger takes new settings from one folder of the key and leaves
// its current ones in another.
constexpr BoardPath PATH_USB_FIRMWARE{"/media/usbkey/firmwareVandrel.hex"};
constexpr BoardPath PATH_USB_PROGRAM{"/media/usbkey/Vandrel"};
constexpr BoardPath PATH_USB_SETTINGS_DIR{"/media/usbkey/Vandrel_New_Settings/"};
constexpr BoardPath PATH_USB_SETTINGS_DIR2{"/media/usbkey/Vandrel_Current_Settings/"};
constexpr BoardPath PATH_USB_SETTINGS{"/media/usbkey/Vandrel_Current_Settings"};
#else
constexpr BoardPath PATH_USB_FIRMWARE{"/media/usbkey/firmwareBrask.hex"};
constexpr BoardPath PATH_USB_PROGRAM{"/media/usbkey/KelvraBrask"};
constexpr BoardPath PATH_USB_SETTINGS_DIR{"/media/usbkey/KelvraSettings/"};
constexpr BoardPath PATH_USB_SETTINGS_DIR2{"/media/usbkey/KelvraSettings/"};
constexpr BoardPath PATH_USB_SETTINGS{"/media/usbkey/KelvraSettings"};
#endif
