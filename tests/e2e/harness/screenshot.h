#pragma once

#include <raylib.h>

#include <filesystem>

namespace e2e {

// An F12 screenshot read back with raylib's image loader
class Screenshot {
  public:
    explicit Screenshot(const std::filesystem::path& file);
    Screenshot(Screenshot&& other) noexcept;
    Screenshot& operator=(Screenshot&&) = delete;
    Screenshot(const Screenshot&) = delete;
    ~Screenshot();

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    Color at(int x, int y) const;
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    Image image_{};
};

// How many pixels of two pictures differ; every pixel where their sizes differ
long differingPixels(const Screenshot& a, const Screenshot& b);

} // namespace e2e
