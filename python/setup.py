"""Builds the tervik extension: the module's C and libtervik's own C++
sources compiled into one shared object, so that one pip command builds
everything it needs and the module depends on no installed library.

The library's sources are those of the repository around this folder
(`pip install --no-build-isolation ./python` in a clone), or the copy of
them in core/ that the release's sdist carries.  Their list follows the
library's build (CMakeLists.txt and lib/CMakeLists.txt): the four families'
folders, the shared base and module files, and libtervik's face.
"""

import os
import platform
import re
from concurrent.futures import ThreadPoolExecutor
from glob import glob

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
CANDIDATES = [os.path.join(HERE, "core"), os.path.dirname(HERE)]
FAMILIES = ["charset", "collate", "locale", "codepage"]
# The choice of a path (base/instruction_set*.cpp) and each set's table of
# kernels (module/paths*.cpp), as in CMakeLists.txt.
SHARED = ["base/instruction_set*.cpp", "module/identity.cpp", "module/lifetime.cpp", "module/paths*.cpp"]
# The DLL's reverse code page table, which its first conversion builds: the
# library has a constant one of its own in lib/src.
DLL_ONLY = ["codepage/reverse_code_page_table.cpp"]
# As the library's build compiles them: C++20 without exceptions or RTTI, and
# every name hidden, so that the extension exports its init function alone.
# No -Werror: warnings are the project's CI's business, not an installer's.
# No debug information either, which would carry this build's folder.
CXX_FLAGS = ["-std=c++20", "-fno-exceptions", "-fno-rtti", "-fvisibility=hidden", "-fvisibility-inlines-hidden",
             "-O2", "-g0"]
C_FLAGS = ["-std=c99", "-fvisibility=hidden", "-O2", "-g0"]


def find_core():
    """The folder that holds lib/src and src/, and the project's version."""
    for root in CANDIDATES:
        if os.path.isfile(os.path.join(root, "lib", "include", "tervik.h")):
            return root
    raise SystemExit("tervik: libtervik's sources not found: looked for lib/include/tervik.h in {} (build from "
                     "a clone of the repository, pip install ./python, or from the release's sdist)"
                     .format(" and ".join(CANDIDATES)))


def project_version(root):
    path = os.path.join(root, "CMakeLists.txt")
    try:
        with open(path, encoding="utf-8") as f:
            match = re.search(r"project\(tervik VERSION ([0-9.]+)", f.read())
    except OSError as error:
        raise SystemExit("tervik: cannot read the project's version from {}: {}".format(path, error)) from None
    if not match:
        raise SystemExit("tervik: no 'project(tervik VERSION ...)' in {}".format(path))
    return match.group(1)


# The processor of each name platform.machine() gives, as CMake names it.
PROCESSORS = {"x86_64": "x86", "amd64": "x86", "i386": "x86", "i686": "x86", "x86": "x86",
              "aarch64": "arm64", "arm64": "arm64"}


def other_processors_files(root):
    """A pattern of the files that CMake's build leaves out on this machine
    (cmake/instruction-sets.cmake): those named by another processor or by
    one of its sets, as the registry (src/base/instruction_sets.h) lists
    them inside LANGFUNC_X86(...), LANGFUNC_ARM64(...)."""
    with open(os.path.join(root, "src", "base", "instruction_sets.h"), encoding="utf-8") as f:
        registry = re.sub(r"//[^\n]*", "", f.read())
    this = PROCESSORS.get(platform.machine().lower())
    rows = re.findall(r"LANGFUNC_([A-Z0-9]+)\(X\([A-Za-z0-9]+, ([a-z0-9]+),", registry)
    names = {word for processor, name in rows if processor.lower() != this for word in (processor.lower(), name)}
    return r"_({})\.cpp$".format("|".join(sorted(names)))


def core_sources(root):
    excluded = {os.path.join(root, "src", name) for name in DLL_ONLY}
    sources = [path for family in FAMILIES for path in sorted(glob(os.path.join(root, "src", family, "*.cpp")))
               if path not in excluded]
    sources += [path for name in SHARED for path in sorted(glob(os.path.join(root, "src", name)))]
    others = other_processors_files(root)
    sources = [path for path in sources if not re.search(others, path)]
    sources += sorted(glob(os.path.join(root, "lib", "src", "*.cpp")))
    return [os.path.relpath(path, HERE) for path in sources]


class BuildWithCore(build_ext):
    """Compiles the library's C++ sources with their own flags (the C
    compiler's flags would not do), side by side, then links them in."""

    def build_extension(self, ext):
        root = find_core()
        include_dirs = [os.path.join(root, name) for name in ("lib/include", "src/include", "src/base", "src")]
        macros = [("LANGFUNC_BUILD", None)]
        jobs = self.parallel if isinstance(self.parallel, int) and self.parallel > 0 else os.cpu_count() or 1

        def compile_one(source):
            return self.compiler.compile([source], output_dir=self.object_folder(source), macros=macros,
                                         include_dirs=include_dirs, extra_postargs=CXX_FLAGS,
                                         depends=glob(os.path.join(root, "src", "*", "*.h")))

        with ThreadPoolExecutor(max_workers=jobs) as pool:
            objects = [obj for objs in pool.map(compile_one, ext.core_sources) for obj in objs]
        ext.extra_objects = objects
        super().build_extension(ext)

    def object_folder(self, source):
        """The compiler puts an object at its source's path under the
        folder given, "../" included: a clone's sources (../src/...) go
        under build_temp/core/up, the sdist's (core/src/...) under
        build_temp/core, both inside build_temp."""
        ups = 0
        while source.startswith("../"):
            source, ups = source[3:], ups + 1
        folder = os.path.join(self.build_temp, *["up"] * ups)
        os.makedirs(folder, exist_ok=True)  # the compiler's "up/.." needs "up"
        return folder


def main():
    root = find_core()
    version = project_version(root)
    extension = Extension(
        "tervik._tervik",
        sources=["c/module.c", "c/host_text.c"],
        depends=["c/host_text.h"],
        include_dirs=[os.path.join(root, "lib", "include")],
        define_macros=[("TERVIK_VERSION", '"{}"'.format(version))],
        extra_compile_args=C_FLAGS,
    )
    extension.core_sources = core_sources(root)
    setup(
        version=version,
        package_dir={"": "src"},
        packages=["tervik"],
        package_data={"tervik": ["py.typed", "*.pyi"]},
        include_package_data=False,
        ext_modules=[extension],
        cmdclass={"build_ext": BuildWithCore},
    )


# pip and setup.py both run this file as __main__; the module's tests
# import it for its list of the library's sources.
if __name__ == "__main__":
    main()
