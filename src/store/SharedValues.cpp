#include "SharedValues.h"

namespace tessaro::store {

SharedValues& shared() {
    static SharedValues values;
    return values;
}

} // namespace tessaro::store
