/*
 * Writes a User for the page through the strict JSON writer.
 */
#include "client/src/api/user_record.hpp"

namespace zumi {

std::string serialize_user_response(const User& user) {
    return json::write(user);
}

}  // namespace zumi
