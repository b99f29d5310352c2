/*
 * Runs onDone kSeconds after each activation, or nothing if it is empty.
 */
#include "ui/screens/Splash.h"

namespace m3
{

void Splash::OnActivated()
{
    Invoke(kSeconds,
           [this]
           {
               if (onDone) onDone();
           });
}

} // namespace m3
