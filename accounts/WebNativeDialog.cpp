/*
 * Gives the dialog calls empty bodies and fixed answers, so a caller that opens a dialog and then
 * polls it sees none active, none cancelled and an empty value.
 */
#include "accounts/WebNativeDialog.h"

namespace Orv::Authentication {

void WebNativeDialog::OpenNativeStringDialog(const std::string&, const std::string&) {}

void WebNativeDialog::SetupOverlayDialogHtml(const std::string&, const std::string&, const std::string&,
                                             const std::string&) {}

bool WebNativeDialog::IsNativeStringDialogActive() {
    return false;
}

bool WebNativeDialog::WasNativeStringDialogCanceled() {
    return false;
}

std::string WebNativeDialog::GetNativeStringDialogValue() {
    return {};
}

}  // namespace Orv::Authentication
