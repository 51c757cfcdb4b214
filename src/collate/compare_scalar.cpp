// CompareStringA on every CPU: the plain steps a byte at a time.
#include "compare.h"

namespace langfunc::scalar {
namespace {

struct ByteSteps {
    static constexpr unsigned kBlock = 0;
};

}  // namespace

LANGFUNC_COMPARE_KERNELS(, ByteSteps)

}  // namespace langfunc::scalar
