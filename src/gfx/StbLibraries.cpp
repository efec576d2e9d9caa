// The stb single-file libraries the renderer uses, compiled once here: glyph rasterising
// (stb_truetype), glyph atlas packing (stb_rect_pack) and PNG encoding (stb_image_write).
// Kept out of unity batches so the implementation macros reach no other file.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
