/*
 * Tables of D-Bus type signatures, run through TypeSignature::isValid, cover the grammar and its
 * limits. A signature may hold any number of complete types in a row, none included, while
 * isSingleCompleteType demands exactly one, which the last test sets apart.
 */
#include "cli/bridge/TypeSignature.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct SignatureCase
{
    const char* name;
    // A std::string and not a char pointer, so that the "Nul" case keeps its embedded zero and its
    // length of 3.
    std::string signature;
    bool valid;
};

class TypeSignatureTest : public testing::TestWithParam<SignatureCase>
{
};

TEST_P(TypeSignatureTest, TellsValidSignatures)
{
    EXPECT_EQ(TypeSignature::isValid(GetParam().signature), GetParam().valid);
}

// The limits are tested on both sides: 32 nested arrays pass and 33 fail, the same holds for
// structs, and 255 codes pass where 256 fail. A dictionary entry needs an array around it, a basic
// key and exactly two members.
INSTANTIATE_TEST_SUITE_P(
    Signatures,
    TypeSignatureTest,
    testing::Values(SignatureCase {"Empty", "", true},
                    SignatureCase {"Text", "s", true},
                    SignatureCase {"Dictionary", "a{sv}", true},
                    SignatureCase {"Several", "a(ii)asb", true},
                    SignatureCase {"KeyNotBasic", "a{vs}", false},
                    SignatureCase {"EntryOutsideArray", "{sv}", false},
                    SignatureCase {"EntryOfOne", "a{s}", false},
                    SignatureCase {"EntryOfThree", "a{sii}", false},
                    SignatureCase {"EmptyStruct", "()", false},
                    SignatureCase {"ArrayOfNothing", "a", false},
                    SignatureCase {"StructNotClosed", "(i", false},
                    SignatureCase {"StructNotOpened", "ii)", false},
                    SignatureCase {"UnknownCode", "z", false},
                    SignatureCase {"Nul", std::string("s\0s", 3), false},
                    SignatureCase {"Arrays32Deep", std::string(32, 'a') + "y", true},
                    SignatureCase {"Arrays33Deep", std::string(33, 'a') + "y", false},
                    SignatureCase {"Structs32Deep", std::string(32, '(') + "y" + std::string(32, ')'), true},
                    SignatureCase {"Structs33Deep", std::string(33, '(') + "y" + std::string(33, ')'), false},
                    SignatureCase {"Longest", std::string(255, 'y'), true},
                    SignatureCase {"TooLong", std::string(256, 'y'), false}),
    [](const testing::TestParamInfo<SignatureCase>& info) { return std::string(info.param.name); });

TEST(TypeSignature, TellsASingleCompleteType)
{
    // The array and its entry count as one type, however many codes they take.
    EXPECT_TRUE(TypeSignature::isSingleCompleteType("a{sv}"));
    EXPECT_FALSE(TypeSignature::isSingleCompleteType("ss"));
    // Valid as a signature, yet it contains no type at all.
    EXPECT_FALSE(TypeSignature::isSingleCompleteType(""));
}

} // namespace
