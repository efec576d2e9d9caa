#pragma once

#include <optional>
#include <vector>

namespace rb {

/// Places rectangles in a square texture in shelves (rows): each rectangle goes on the first
/// shelf it fits best, or opens a new shelf below the last one. Rectangles never overlap and
/// keep `padding` pixels free to their right and below.
class AtlasPacker {
  public:
    /// A placed rectangle's top-left corner, in pixels.
    struct Spot {
        int x = 0, y = 0;
    };

    AtlasPacker(int width, int height, int padding = 1);

    /// Finds room for a w x h rectangle; nothing when the atlas is full (or w, h not positive).
    std::optional<Spot> Insert(int w, int h);
    /// Forgets every rectangle.
    void Clear();
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    int width_, height_, padding_;
    int bottom_ = 0;
    std::vector<Shelf> shelves_;
};

}  // namespace rb
