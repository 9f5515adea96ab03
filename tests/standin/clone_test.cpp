// Cloning: the template and the parts it references, named by the rule,
// into one folder; never over a file that is there.
#include <filesystem>

#include "standin_fixture.h"

namespace morvex::standin::testing {
namespace {

const char kSuffix[] = "_0107093005";

// Fixture with a catalogue, holding a plain pin and a sprue that references body and ring, and an
// empty mould folder to clone into. Results are judged by the files left there.
class Clone : public StandinTest {
 protected:
  void SetUp() override {
    StandinTest::SetUp();
    write("catalogue/pin.prt", part_with_expressions(R"({"name": "D", "formula": "6"})"));
    write("catalogue/body.prt", part_with_expressions(""));
    write("catalogue/ring.prt", part_with_expressions(""));
    write("catalogue/sprue.prt", R"({"components": [
        {"part": "body.prt", "instance_name": "BODY"},
        {"part": "ring.prt", "instance_name": "RING", "origin": [0, 0, 20]}]})");
    std::filesystem::create_directories(root / "mould");
  }

  struct Outcome {
    int add_result = 0;
    int load_failures = 0;
    int failure_count = 0;
    std::vector<std::string> output_names;
  };

  // The calls in the order the plug-in makes them; the records freed.
  Outcome clone(const std::string& template_file, const std::string& folder = "mould") {
    Outcome outcome;
    EXPECT_EQ(UF_CLONE_initialise(0), 0);
    UF_PART_load_status_t status{};
    outcome.add_result = UF_CLONE_add_assembly(windows(template_file).c_str(), &status);
    // A missing template shows both in the return code and in n_parts. The run goes on regardless,
    // so that a test also sees what the perform call makes of it.
    outcome.load_failures = status.n_parts;
    release(status);
    UF_CLONE_set_def_action(0);
    UF_CLONE_set_def_naming(2);
    UF_CLONE_naming_failures_t failures;
    UF_CLONE_init_naming_failures(&failures);
    // The rule takes pointers, so base and suffix are locals that live until the operation ends.
    // The suffix lands before the extension: pin.prt becomes pin_0107093005.prt.
    char base[] = "";
    std::string suffix = kSuffix;
    UF_CLONE_name_rule_def_t rule{1, base, suffix.data()};
    UF_CLONE_set_name_rule(&rule, &failures);
    release(failures);
    // The record served the rule call and was released, so it starts afresh here; the count read
    // below belongs to the perform call alone.
    UF_CLONE_init_naming_failures(&failures);
    UF_CLONE_set_def_directory((windows(folder) + "\\").c_str());
    UF_CLONE_perform_clone(&failures);
    outcome.failure_count = failures.n_failures;
    // The arrays run in parallel, one entry per failure. The names are copied into strings before
    // the record is released.
    for (int i = 0; i < failures.n_failures; ++i) {
      EXPECT_NE(failures.statuses, nullptr);
      EXPECT_NE(failures.input_names[i], nullptr);
      outcome.output_names.push_back(failures.output_names[i]);
    }
    release(failures);
    // Ended after a failed clone too: initialise refuses while an operation is open, and some
    // tests call clone several times.
    EXPECT_EQ(UF_CLONE_terminate(), 0);
    return outcome;
  }

  std::vector<std::string> files_in(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root / folder)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. Sorting compares bytes, so capitals come first:
    // Sprue_0107093005.PRT before body_0107093005.prt.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Clone, APartIsCopiedUnderTheRuledName) {
  const Outcome outcome = clone("catalogue/pin.prt");
  EXPECT_EQ(outcome.failure_count, 0);
  EXPECT_EQ(files_in("mould"), std::vector<std::string>{"pin_0107093005.prt"});
  EXPECT_EQ(json_of("mould/pin_0107093005.prt")["expressions"][0]["formula"], "6");
}

TEST_F(Clone, TheReferencedPartsAreCopiedAndTheReferencesRewritten) {
  ASSERT_EQ(clone("catalogue/sprue.prt").failure_count, 0);
  EXPECT_EQ(files_in("mould"),
            (std::vector<std::string>{"body_0107093005.prt", "ring_0107093005.prt",
                                      "sprue_0107093005.prt"}));
  const nlohmann::json copy = json_of("mould/sprue_0107093005.prt");
  // The references carry the new bare names, so the copy finds its parts in its own folder;
  // instance data such as the origin is carried over.
  EXPECT_EQ(copy["components"][0]["part"], "body_0107093005.prt");
  EXPECT_EQ(copy["components"][1]["part"], "ring_0107093005.prt");
  EXPECT_EQ(copy["components"][1]["origin"], nlohmann::json({0.0, 0.0, 20.0}));

  // The copy opens with its own components, not the catalogue's.
  ASSERT_NE(open("mould/sprue_0107093005.prt"), NULL_TAG);
  for (const LoadedPart& part : loaded_parts()) {
    const std::string folder = std::filesystem::path("/mould/").make_preferred().string();
    EXPECT_NE(part.file.find(folder), std::string::npos) << part.file;
  }
}

TEST_F(Clone, ATakenNameIsANamingFailureAndNothingIsWritten) {
  write("mould/ring_0107093005.prt", "placed already");
  const Outcome outcome = clone("catalogue/sprue.prt");
  // Only ring's name is taken, yet body and sprue, whose names are free, are held back as well.
  EXPECT_EQ(outcome.failure_count, 1);
  ASSERT_EQ(outcome.output_names.size(), 1u);
  EXPECT_EQ(outcome.output_names[0], windows("mould/ring_0107093005.prt"));
  EXPECT_EQ(text_of("mould/ring_0107093005.prt"), "placed already");
  EXPECT_EQ(files_in("mould"), std::vector<std::string>{"ring_0107093005.prt"});
}

TEST_F(Clone, ANameTakenInOtherLetterCaseIsTakenAndATemplateIsFoundSo) {
  // On a case-sensitive disk mould and Mould would be two folders, so the empty one goes and MOULD
  // can match only Mould.
  std::filesystem::remove(root / "mould");
  write("Mould/RING_0107093005.PRT", "placed already");
  const Outcome outcome = clone("CATALOGUE/Sprue.PRT", "MOULD");
  EXPECT_EQ(outcome.add_result, 0);
  EXPECT_EQ(outcome.load_failures, 0);
  EXPECT_EQ(outcome.failure_count, 1);
  EXPECT_EQ(text_of("Mould/RING_0107093005.PRT"), "placed already");
  EXPECT_EQ(files_in("Mould"), std::vector<std::string>{"RING_0107093005.PRT"});

  std::filesystem::remove(root / "Mould/RING_0107093005.PRT");
  // The template's copy takes the letter case asked for, Sprue and .PRT, not that of sprue.prt on
  // disk; the components keep the case of their references.
  ASSERT_EQ(clone("CATALOGUE/Sprue.PRT", "MOULD").failure_count, 0);
  EXPECT_EQ(files_in("Mould"),
            (std::vector<std::string>{"Sprue_0107093005.PRT", "body_0107093005.prt",
                                      "ring_0107093005.prt"}));
}

TEST_F(Clone, OnAFullDiskNothingIsWritten) {
  // Too little room for the three copies. That counts as one failure, not one per part, and leaves
  // no partial copy.
  set_free_disk_space(10);
  EXPECT_EQ(clone("catalogue/sprue.prt").failure_count, 1);
  EXPECT_TRUE(files_in("mould").empty());
}

TEST_F(Clone, AMissingTemplateOrFolderFailsTheClone) {
  struct Case {
    const char* template_file;
    const char* folder;
    bool add_fails;
  };
  // A missing template already fails the add, whereas a missing folder goes unnoticed until the
  // perform call. Either way one failure is counted.
  const Case cases[] = {
      {"catalogue/none.prt", "mould", true},
      {"catalogue/pin.prt", "nowhere", false},
  };
  for (const Case& c : cases) {
    const Outcome outcome = clone(c.template_file, c.folder);
    EXPECT_EQ(outcome.add_result != 0, c.add_fails) << c.template_file;
    EXPECT_EQ(outcome.load_failures, c.add_fails ? 1 : 0) << c.template_file;
    EXPECT_EQ(outcome.failure_count, 1) << c.template_file;
    EXPECT_TRUE(files_in("mould").empty());
  }
  write("catalogue/broken.prt", R"({"components": [{"part": "gone.prt"}]})");
  EXPECT_EQ(clone("catalogue/broken.prt").failure_count, 1) << "a referenced part is missing";
  EXPECT_TRUE(files_in("mould").empty());
}

TEST_F(Clone, OneOperationAtATime) {
  EXPECT_NE(UF_CLONE_add_assembly(windows("catalogue/pin.prt").c_str(), nullptr), 0)
      << "no operation open";
  ASSERT_EQ(UF_CLONE_initialise(0), 0);
  // The refused second initialise leaves the first operation open, so terminate succeeds once and
  // then has nothing to end.
  EXPECT_NE(UF_CLONE_initialise(0), 0);
  EXPECT_EQ(UF_CLONE_terminate(), 0);
  EXPECT_NE(UF_CLONE_terminate(), 0);
}

}  // namespace
}  // namespace morvex::standin::testing
