#pragma once
// The installer's page, compiled in from its build output.

#include "shell/asset_table.hpp"

namespace zumi {

AssetTable installer_page_assets();

}  // namespace zumi
