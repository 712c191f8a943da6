/*
 * Supplies the shader behind the opaque material: it passes the matrix and texture on and switches
 * blending off in the pipeline state.
 */
#include "Drawing/OpaquePictureMaterial.h"

#include <QSGMaterialShader>
#include <cstring>

namespace {

class OpaquePictureShader : public QSGMaterialShader
{
public:
    OpaquePictureShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/Tuvo/Drawing/OpaquePicture.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/Tuvo/Drawing/OpaquePicture.frag.qsb"));
        // Without this flag the scene graph does not call `updateGraphicsPipelineState()`, and
        // blending would stay as the renderer set it.
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *, QSGMaterial *) override
    {
        if (!state.isMatrixDirty())
            return false;
        const QMatrix4x4 matrix = state.combinedMatrix();
        // The matrix is 16 floats, 64 bytes, at the start of the uniform block.
        std::memcpy(state.uniformData()->data(), matrix.constData(), 64);
        return true;
    }

    void updateSampledImage(
        RenderState &state, int, QSGTexture **texture, QSGMaterial *material, QSGMaterial *) override
    {
        *texture = static_cast<OpaquePictureMaterial *>(material)->texture();
        (*texture)->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *ps, QSGMaterial *, QSGMaterial *) override
    {
        // True is returned only if blending was on, as it tells the renderer that the state was
        // altered.
        const bool changed = ps->blendEnable;
        ps->blendEnable = false;
        return changed;
    }
};

} // namespace

QSGMaterialType *OpaquePictureMaterial::type() const
{
    // The address of this static identifies the material; sharing the base class's type would let
    // the renderer use that class's shader for it.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *OpaquePictureMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new OpaquePictureShader;
}
