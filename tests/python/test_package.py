"""The package as a Python user meets it: pip builds it from a clone in one
command, the wheel installs the package's own files and no more, and the
module shows its version, its signatures and its help."""

import ast
import importlib.metadata
import importlib.util
import inspect
import os
import pathlib
import pydoc
import re
import runpy
import shutil
import subprocess
import sys
import sysconfig
import venv

import pytest

import tervik

ROOT = pathlib.Path(__file__).resolve().parents[2]
PYTHON = "/usr/bin/python3"  # Debian's, as a user of a clone would run pip


def project_version():
    return re.search(r"project\(tervik VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)


def test_version_is_the_projects():
    assert tervik.__version__ == project_version() == importlib.metadata.version("tervik")


def test_installed_from_a_wheel_with_the_package_files_alone():
    # The suite runs the module that pip installed (make python: the release's
    # wheel), not the sources.
    files = {str(f) for f in importlib.metadata.files("tervik")}
    package = {f for f in files if not f.startswith("tervik-") and "__pycache__" not in f}
    extension = "tervik/_tervik" + sysconfig.get_config_var("EXT_SUFFIX")
    assert package == {"tervik/__init__.py", "tervik/__init__.pyi", "tervik/_codec.py", "tervik/py.typed", extension}
    assert "tervik-{}.dist-info/LICENSE".format(tervik.__version__) in files
    assert pathlib.Path(tervik.__file__).parent != ROOT / "python" / "src" / "tervik"
    assert "libtervik" not in subprocess.run(["ldd", tervik._tervik.__file__], capture_output=True, text=True,
                                             check=True).stdout


def test_each_load_of_the_extension_is_a_module_of_its_own():
    # Multi-phase initialisation: a second load (as a subinterpreter or
    # importlib makes one) gets functions bound to the new module.
    found = importlib.util.spec_from_file_location("tervik._tervik", tervik._tervik.__file__)
    again = importlib.util.module_from_spec(found)
    found.loader.exec_module(again)
    assert again is not tervik._tervik and again.sort_key.__self__ is again
    assert again.sort_key("Ą") == tervik.sort_key("Ą") and again.__version__ == tervik.__version__


def stub():
    """The installed stub's functions, each with the parameters of its
    overloads, and its constants."""
    tree = ast.parse(pathlib.Path(tervik.__file__).with_name("__init__.pyi").read_text())
    functions, constants = {}, set()
    for node in tree.body:
        if isinstance(node, ast.FunctionDef):
            functions.setdefault(node.name, []).append(stub_parameters(node.args))
        elif isinstance(node, ast.AnnAssign):
            constants.add(node.target.id)
    return functions, constants


def stub_parameters(arguments):
    """(name, kind, whether it has a default) of each parameter of a def."""
    kind = inspect.Parameter
    positional = [(a, kind.POSITIONAL_ONLY) for a in arguments.posonlyargs]
    positional += [(a, kind.POSITIONAL_OR_KEYWORD) for a in arguments.args]
    first_default = len(positional) - len(arguments.defaults)
    found = [(a.arg, k, i >= first_default) for i, (a, k) in enumerate(positional)]
    found += [(a.arg, kind.KEYWORD_ONLY, d is not None) for a, d in zip(arguments.kwonlyargs, arguments.kw_defaults)]
    assert arguments.vararg is None and arguments.kwarg is None
    return found


def runtime_parameters(function):
    return [(p.name, p.kind, p.default is not p.empty) for p in inspect.signature(function).parameters.values()]


FUNCTIONS = [name for name in tervik.__all__ if callable(getattr(tervik, name))]
DOCS = (ROOT / "docs" / "python.md").read_text()


def test_the_stub_and_the_docs_name_what_the_extension_offers():
    # The extension's methods and constants are the package's __all__; the
    # stub and the table of the docs must name each, and nothing else.
    functions, constants = stub()
    assert set(functions) | constants == set(tervik.__all__) | {"__version__"}
    assert set(FUNCTIONS) == set(functions) and FUNCTIONS
    table = [line.split("|")[1] for line in DOCS.splitlines() if line.startswith("| `")]
    assert sorted(re.findall(r"`(\w+)", "".join(table))) == sorted(tervik.__all__)


@pytest.mark.parametrize("name", FUNCTIONS)
def test_signatures(name):
    # The parameters that the extension's docstring gives are the stub's, in
    # every overload; help() and the docs show them with their defaults.
    function = getattr(tervik, name)
    for overload in stub()[0][name]:
        assert overload == runtime_parameters(function)
    signature = name + str(inspect.signature(function))
    assert signature in pydoc.render_doc(tervik, renderer=pydoc.plaintext)
    assert "`" + signature + "`" in DOCS


@pytest.mark.skipif(not (ROOT / "build" / "linux" / "build.ninja").is_file(), reason="no Ninja tree build/linux")
def test_the_extension_compiles_the_librarys_sources_as_its_build_does():
    # The objects of libtervik in build/linux, each with its source, against
    # setup.py's list: a file left out would be a name missing at import,
    # one too many could answer otherwise than the library.
    built = set(re.findall(r"^build lib/CMakeFiles/tervik_objects\.dir/\S+\.o: CXX_COMPILER\S* (\S+)",
                           (ROOT / "build" / "linux" / "build.ninja").read_text(), re.M))
    setup_py = runpy.run_path(str(ROOT / "python" / "setup.py"), run_name="setup")
    listed = {os.path.normpath(ROOT / "python" / p) for p in setup_py["core_sources"](str(ROOT))}
    assert listed == {os.path.normpath(p) for p in built}


def clone_of(folder):
    """The files of a clone that the package's build reads."""
    for name in ("python", "src", "lib"):
        shutil.copytree(ROOT / name, folder / name, ignore=shutil.ignore_patterns("build", "*.egg-info"))
    shutil.copy(ROOT / "CMakeLists.txt", folder)
    return folder


# The suite run again by the test below, over the module pip built from a
# clone, leaves out the tests that build one.
NESTED = "TERVIK_SUITE_OVER_A_CLONES_BUILD"
builds = pytest.mark.skipif(NESTED in os.environ, reason="the suite over a clone's build builds no other")


@builds
def test_one_pip_command_from_a_clone_and_the_suite_over_it(tmp_path):
    clone = clone_of(tmp_path / "clone")
    env = tmp_path / "venv"
    venv.create(env, system_site_packages=True)
    # From the clone's folder, as the docs say, with a relative path.
    subprocess.run([env / "bin" / "python", "-m", "pip", "install", "-q", "--no-build-isolation", "--no-index",
                    "./python"], cwd=clone, check=True, capture_output=True)
    shown = subprocess.run([env / "bin" / "python", "-m", "pip", "show", "-f", "tervik"], check=True,
                           capture_output=True, text=True).stdout
    assert not re.search(r"\.(c|h|cpp|o)$", shown, re.M), shown
    # Without the host tool: the outer run has held these answers to the DLL.
    nested = {k: v for k, v in os.environ.items() if k != "TERVIK_TOOL"}
    suite = subprocess.run([env / "bin" / "python", "-m", "pytest", "-q", "-p", "no:cacheprovider",
                            pathlib.Path(__file__).parent], cwd=tmp_path, capture_output=True, text=True,
                           env=dict(nested, **{NESTED: "1"}))
    assert suite.returncode == 0, suite.stdout[-3000:]
    assert str(env) in subprocess.run([env / "bin" / "python", "-c", "import tervik; print(tervik.__file__)"],
                                      cwd=tmp_path, check=True, capture_output=True, text=True).stdout


@builds
def test_a_wheel_for_this_python_built_without_a_warning(tmp_path):
    # The installer's build turns no warning into an error; the project's
    # own tests do, here.
    clone = clone_of(tmp_path / "clone")
    strict = dict(os.environ, CFLAGS="-Werror -Wextra -Wno-missing-field-initializers -Wno-cast-function-type")
    subprocess.run([PYTHON, "-m", "pip", "wheel", "-q", "--no-build-isolation", "--no-deps", "--no-index", "-w",
                    tmp_path / "wheels", clone / "python"], check=True, capture_output=True, env=strict)
    tag = "cp{}{}".format(*sys.version_info[:2])
    assert [w.name for w in (tmp_path / "wheels").iterdir()] == [
        "tervik-{}-{}-{}-linux_x86_64.whl".format(project_version(), tag, tag)]


@builds
def test_a_build_without_the_librarys_sources_says_where_it_looked(tmp_path):
    shutil.copytree(ROOT / "python", tmp_path / "python", ignore=shutil.ignore_patterns("build", "*.egg-info"))
    failed = subprocess.run([PYTHON, "setup.py", "--version"], cwd=tmp_path / "python", capture_output=True, text=True)
    assert failed.returncode != 0
    assert str(tmp_path / "python" / "core") in failed.stderr and str(tmp_path) in failed.stderr
