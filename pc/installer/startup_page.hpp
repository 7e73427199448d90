#pragma once

#include "shell/asset_table.hpp"

namespace zumi {

// The installer's page, embedded at build time.
AssetTable installer_page_assets();

}  // namespace zumi
