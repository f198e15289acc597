/*
 * Builds sprites from files, cached frames or texture rectangles and turns the frame they show
 * into world-space triangles. The factories end in initWithSpriteFrame, which refuses a null
 * frame, so a failed lookup comes out as a null sprite. Setting a frame also sets the node's
 * content size, and the vertex code places and mirrors the picture inside that size. The triangles
 * go out through draw for a lone sprite, or through a batch that calls appendQuad directly.
 */
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create(const std::string& imageFile) {
    return engine::create<Sprite>(&Sprite::initWithFile, imageFile);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return engine::create<Sprite>(&Sprite::initWithSpriteFrameName, name);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return engine::create<Sprite>(&Sprite::initWithSpriteFrame, frame);
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rectInPoints) {
    if (!texture) return nullptr;
    SpriteFrame* frame = nullptr;
    if (rectInPoints.size.width <= 0.f || rectInPoints.size.height <= 0.f) {
        frame = SpriteFrame::create(texture);
    } else {
        // Callers give points while SpriteFrame keeps pixels: at content scale 2, a 10 by 20 point
        // rectangle becomes 20 by 40 pixels.
        float s = texture->contentScale();
        frame = SpriteFrame::create(texture, Rect(rectInPoints.origin * s, rectInPoints.size * s));
    }
    return createWithSpriteFrame(frame);
}

// The frame is set after Node::init because setSpriteFrame already works on the node, through its
// parent and content size.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture* texture = TextureCache::shared().addImage(imageFile);
    return texture && initWithSpriteFrame(SpriteFrame::create(texture));
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::shared().getSpriteFrame(name));
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Setting the same frame again skips the notice but still restores the content size. The
    // notice matters because a batch above may hold a vertex count that the new picture makes
    // wrong.
    if (frame_.get() != frame) {
        frame_ = frame;
        if (parent()) parent()->noteDrawingChanged();
    }
    setContentSize(frame->originalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrame(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    Texture* t = texture();
    if (!t) return;
    float s = t->contentScale();
    // A rectangle that SpriteFrame::create refuses, such as one with a negative width, gives null
    // here, and setSpriteFrame then keeps the current frame. An empty rectangle is not widened to
    // the whole texture as in createWithTexture.
    setSpriteFrame(SpriteFrame::create(t, Rect(rectInPoints.origin * s, rectInPoints.size * s)));
}

void Sprite::appendQuad(std::vector<Vertex>& out, const AffineTransform& nodeToWorld) const {
    if (!frame_) return;
    if (const SpriteMesh* mesh = frame_->mesh()) {
        appendMesh(*mesh, out, nodeToWorld);
        return;
    }
    // All of this is in points. With content 100 wide, a trimmed width of 60 and an offset of 5,
    // x0 is 20 + 5 = 25 and x1 is 85.
    const Size content = contentSize();
    const Rect r = frame_->rect();
    const Vec2 offset = frame_->offset();
    // The trimmed rectangle sits where it was in the original picture: centred, moved by the offset.
    float x0 = (content.width - r.size.width) * 0.5f + offset.x;
    float y0 = (content.height - r.size.height) * 0.5f + offset.y;
    float x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    // Mirroring is about the content rectangle, not the trimmed one, so an off-centre picture
    // moves to the other side: 25 and 85 in a width of 100 become 75 and 15. Since x0 is now the
    // larger, one flip alone also reverses the triangles' winding.
    if (flipX_) {
        x0 = content.width - x0;
        x1 = content.width - x1;
    }
    if (flipY_) {
        y0 = content.height - y0;
        y1 = content.height - y1;
    }
    // Corners as shown upright (bl, br, tl, tr); a flip moves the picture's corners with the positions.
    auto uv = frame_->cornerTexCoords();
    const Color4B color = premultipliedColour(Color4B(displayedColor(), displayedOpacity()));
    auto vertex = [&](float x, float y, Vec2 t) {
        Vec2 p = nodeToWorld.apply({x, y});
        return Vertex{p.x, p.y, t.x, t.y, color};
    };
    const Vertex bl = vertex(x0, y0, uv[0]), br = vertex(x1, y0, uv[1]), tl = vertex(x0, y1, uv[2]),
                 tr = vertex(x1, y1, uv[3]);
    // A plain triangle list: both triangles repeat the br and tl corners of the shared diagonal.
    out.insert(out.end(), {bl, br, tl, tl, br, tr});
}

void Sprite::appendMesh(const SpriteMesh& mesh, std::vector<Vertex>& out, const AffineTransform& nodeToWorld) const {
    // The mesh covers the untrimmed picture, which is the content rectangle; a flip mirrors it there.
    const Size content = contentSize();
    // Mesh positions are stored in pixels, whereas the content size and the node transform work in
    // points.
    const float s = frame_->texture()->contentScale();
    const Color4B color = premultipliedColour(Color4B(displayedColor(), displayedOpacity()));
    out.reserve(out.size() + mesh.indices.size());
    // Indices are expanded, so a position shared by several triangles is written once for each
    // use. That is why the vertex count equals the index count.
    for (uint16_t i : mesh.indices) {
        float x = mesh.positions[i].x / s, y = mesh.positions[i].y / s;
        if (flipX_) x = content.width - x;
        if (flipY_) y = content.height - y;
        Vec2 p = nodeToWorld.apply({x, y});
        out.push_back(Vertex{p.x, p.y, mesh.texCoords[i].x, mesh.texCoords[i].y, color});
    }
}

// Must agree with what appendQuad appends, since draw and SpriteBatch submit this number in place
// of real vertices.
size_t Sprite::quadVertexCount() const {
    if (!frame_) return 0;
    const SpriteMesh* mesh = frame_->mesh();
    return mesh ? mesh->indices.size() : 6;
}

BlendFunc Sprite::blendFunc() const { return blendSet_ ? blend_ : Texture::defaultBlend(); }

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || (parent() && parent()->drawsChildrenItself())) return;  // a batch draws its sprites itself
    DrawCommand command;
    command.texture = texture();
    command.blend = blendFunc().forPremultipliedColour();
    if (renderer.keepsVertices()) {
        command.vertices.reserve(quadVertexCount());
        appendQuad(command.vertices, nodeToWorld);
    } else {
        command.countedVertices = quadVertexCount();
    }
    renderer.submit(std::move(command));
}

}  // namespace engine
