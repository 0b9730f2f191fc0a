// Placeholder until the stage reader lands.
#include "content/content.h"
void load_stage() {}
