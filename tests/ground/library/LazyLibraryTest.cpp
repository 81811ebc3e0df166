#include "ground/library/LazyLibrary.h"

#include "ground/library/LibraryMissingException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zorvik {
namespace {

TEST(LazyLibraryTest, OpensTheLibraryOnTheFirstCallAndFindsItsFunctions) {
    LazyLibrary libm("libm.so.6");
    const auto cosine = reinterpret_cast<double (*)(double)>(libm.function("cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(libm.function("cos"), reinterpret_cast<void*>(cosine));
}

// A caller that can live without the library asks first, and hears the loader's reason each time.
TEST(LazyLibraryTest, LoadingAMissingLibraryThrowsTheLoadersReasonEveryTime) {
    LazyLibrary missing("libzorvik-none.so.0");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            missing.load();
            ADD_FAILURE() << "no exception";
        } catch (const LibraryMissingException& e) {
            EXPECT_STREQ(e.what(),
                         "libzorvik-none.so.0: cannot open shared object file: No such file or "
                         "directory");
        }
    }
    LazyLibrary libm("libm.so.6");
    EXPECT_NO_THROW(libm.load());
}

// As the loader would at exec: a missing library or function ends the process, saying which.
TEST(LazyLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProcessSayingWhich) {
    LazyLibrary missing("libzorvik-none.so.0");
    EXPECT_DEATH(missing.function("anything"), "libzorvik-none.so.0: cannot open shared object");
    LazyLibrary libm("libm.so.6");
    EXPECT_DEATH(libm.function("zorvik_none"), "libm.so.6: undefined symbol: zorvik_none");
}

} // namespace
} // namespace zorvik
