#pragma once
// The failure texts of the installer's steps, as the page shows them.

#include <string>
#include <string_view>
#include <system_error>

namespace zumi::installer {

inline constexpr std::string_view client_running_text =
    "Zumi Store est ouvert. Ferme-le, puis réessaie.";

// A French template with "{}" in place of the cause.
inline constexpr std::string_view folder_failure = "Impossible de créer le dossier d'installation ({}).";
inline constexpr std::string_view write_failure = "Écriture impossible ({}).";
inline constexpr std::string_view damaged_failure = "Fichiers endommagés ({}).";
inline constexpr std::string_view uninstaller_copy_failure =
    "Copie du désinstalleur impossible ({}).";
inline constexpr std::string_view shortcut_failure = "Raccourci impossible ({}).";

// `template_text` with its "{}" replaced by `cause`.
std::string fill(std::string_view template_text, std::string_view cause);

// `template_text` with the OS error text of `error`.
std::string fill(std::string_view template_text, const std::error_code& error);

}  // namespace zumi::installer
