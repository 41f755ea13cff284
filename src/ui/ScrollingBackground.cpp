#include "ui/ScrollingBackground.h"

#include "engine/Time.h"
#include "engine/ui/RawImage.h"

#include <cmath>

namespace qb {

void ScrollingBackground::Update()
{
    if (!img)
        return;
    engine::Rect uv = img->UvRect();
    float seconds = float(engine::Time::DeltaTime());
    // The texture repeats, so whole turns are dropped and the offset keeps its precision.
    uv.x = std::fmod(uv.x + x * seconds, 1.0f);
    uv.y = std::fmod(uv.y + y * seconds, 1.0f);
    img->SetUvRect(uv);
}

}
