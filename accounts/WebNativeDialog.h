#pragma once
// The browser-side text dialog (a native prompt over the canvas, for typing where the canvas
// cannot take text). Declared for the browser build; no screen calls it, and outside the browser
// there is no dialog: it is never active and has no value.
#include <string>

namespace Orv::Authentication {

class WebNativeDialog {
public:
    static void OpenNativeStringDialog(const std::string& title, const std::string& defaultText);
    static void SetupOverlayDialogHtml(const std::string& title, const std::string& defaultText,
                                       const std::string& okButtonText, const std::string& cancelButtonText);
    static bool IsNativeStringDialogActive();
    static bool WasNativeStringDialogCanceled();
    static std::string GetNativeStringDialogValue();
};

}  // namespace Orv::Authentication
