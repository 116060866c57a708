#include "hud/AVCNewInput.h"

#include "engine/content/TypeRegistry.h"

void AVCNewInput::Describe(engine::TypeBuilder<AVCNewInput>& type) {
    type.Base<IAVCNewInput>();
}
