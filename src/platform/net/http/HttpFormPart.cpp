/*
 * Builds the two kinds of form section; each factory fills just the fields its kind uses and
 * leaves the rest at their defaults, without opening the file.
 */
#include "platform/net/http/HttpFormPart.h"

namespace zt {

HttpFormPart HttpFormPart::Text(std::string name, std::string value) {
    HttpFormPart part;
    part.kind = Kind::Text;
    part.name = std::move(name);
    part.value = std::move(value);
    return part;
}

HttpFormPart HttpFormPart::File(std::string name, std::filesystem::path path, std::string contentType) {
    HttpFormPart part;
    part.kind = Kind::File;
    part.name = std::move(name);
    part.path = std::move(path);
    part.contentType = std::move(contentType);
    return part;
}

}  // namespace zt
