// The window's icon: the 128-pixel one of assets/icons, as the desktop shows it in task bars and
// window lists.
#include "assets/Icon.h"

#include "base/Embedded.h"
#include "platform/DXForm.h"

VANTOR_EMBEDDED(Icon_vantor_128);

void GiveWindowIcon(TDXForm& form) { form.SetIcon(Icon_vantor_128, Icon_vantor_128_size); }
