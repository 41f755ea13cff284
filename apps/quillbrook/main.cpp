#include "engine/Debug.h"

int main()
{
    engine::Debug::Log("Quillbrook starting");
    return 0;
}
