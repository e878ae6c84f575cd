#pragma once
// One section of a multipart/form-data request: a text field, or a file whose whole content is sent under the
// file name that ends its path. Plain value type.
#include <filesystem>
#include <string>

namespace zt {

struct HttpFormPart {
    enum class Kind { Text, File };

    [[nodiscard]] static HttpFormPart Text(std::string name, std::string value);
    [[nodiscard]] static HttpFormPart File(std::string name, std::filesystem::path path, std::string contentType);

    Kind kind = Kind::Text;
    std::string name;
    std::string value;           // a text part's value
    std::filesystem::path path;  // a file part's local file
    std::string contentType;     // a file part's content type
};

}  // namespace zt
