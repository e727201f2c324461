# frozen_string_literal: true

require 'quillbin'

module Quillbin
  # Reads the task description, then runs the action's handler for the event. A Python action gets
  # this process replaced by its interpreter, so that a cancel's signal reaches the action itself.
  module Launcher
    HANDLERS = { 'dragged' => :dragged, 'clicked' => :clicked, 'test_connection' => :test_connection }.freeze
    PROXY_VARIABLES = %w[http_proxy https_proxy].freeze

    def self.run(description_path, lib_folder)
      description = TaskDescription.read(description_path)
      export_proxies(description.variables)
      script = action_script(description.action_path)
      exec_python(lib_folder, description_path) if script.end_with?('.py')

      Quillbin.start(description)
      run_ruby(script, description.event)
      Quillbin.channel.finish
      0
    rescue SystemExit => e
      Quillbin.channel.finish if e.success? && Quillbin.started?
      raise
    rescue StandardError, ScriptError, NoMemoryError, SystemStackError => e
      report(e)
      1
    end

    def self.export_proxies(variables)
      PROXY_VARIABLES.each do |name|
        value = variables[name]
        next if value.nil? || value.empty?

        ENV[name] = value
        ENV[name.upcase] = value
      end
    end

    def self.action_script(action_path)
      if File.directory?(action_path)
        %w[action.py action.rb].map { |name| File.join(action_path, name) }.find { |path| File.file?(path) } or
          raise DescriptionError, "#{action_path} holds neither action.py nor action.rb"
      elsif File.file?(action_path)
        action_path
      else
        raise DescriptionError, "The action #{action_path} does not exist"
      end
    end

    def self.exec_python(lib_folder, description_path)
      python = python_interpreter(lib_folder)
      Kernel.exec([python, python], '-B', '-X', 'utf8', File.join(lib_folder, 'runner.py'), description_path)
    rescue SystemCallError => e
      raise LoadError, "Could not start the Python interpreter #{python}: #{e.message}"
    end

    def self.python_interpreter(lib_folder)
      named = ENV['PYTHON_PATH']
      return named unless named.nil? || named.empty?

      require 'etc'
      machine = Etc.uname[:machine]
      names = machine == 'aarch64' ? %w[arm64 aarch64] : [machine]
      candidates = names.map { |name| File.join(lib_folder, 'python', "python_#{name}", 'bin', 'python3') }
      candidates.find { |path| File.executable?(path) } or
        raise LoadError, "No Python interpreter: PYTHON_PATH is not set and #{candidates.first} does not exist"
    end

    def self.run_ruby(script, event)
      handler = HANDLERS.fetch(event) { raise DescriptionError, "Unknown event #{event.inspect}" }
      folder = File.dirname(script)
      Dir.chdir(folder)
      $LOAD_PATH.unshift(folder)
      load(script)
      main = TOPLEVEL_BINDING.receiver
      raise NoMethodError, "#{File.basename(script)} has no #{handler} handler" unless main.respond_to?(handler, true)

      main.send(handler)
    end

    def self.report(error)
      $stdout.flush
      $stderr.write(Channel.plain_text(error.full_message(highlight: false)))
      $stderr.flush
    end

    private_class_method :export_proxies, :action_script, :exec_python, :python_interpreter, :run_ruby, :report
  end
end
