#pragma once

#include <QSGTextureMaterial>

// An opaque texture drawn without blending, for a picture that covers all that lies under it (the
// window's backdrop). Without a depth buffer the scene graph draws every node in one back-to-front pass
// and blends them all, opaque ones too; a software rasteriser then reads back and mixes each pixel it
// covers, where it could copy the picture in.
class OpaquePictureMaterial : public QSGOpaqueTextureMaterial
{
public:
    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
};
