/*
 * Reads a service reply member by member into an API_Response.
 */
#include "tessery/data/API_Response.h"

#include "engine/net/JsonUtility.h"

namespace tessery {

API_Response API_Response::FromJson(std::string_view json) {
    engine::JsonReader reader(json);
    API_Response response;
    reader("status", response.status);
    reader("message", response.message);
    reader("token", response.token);
    if (reader.Enter("data")) {
        // Filled before its members are read, so an empty `data` object still counts as present.
        response.data.emplace();
        ImageData::VisitFields(*response.data, reader);
        reader.Leave();
    }
    return response;
}

}  // namespace tessery
